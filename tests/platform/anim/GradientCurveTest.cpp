/*
 * Evaluates gradients and curves at chosen points, without an engine or frames. Tables of inputs
 * and expected results cover exact keys, points between them, points outside them and empty key
 * lists.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Gradient.h"

using namespace eng;

namespace {

// Compares by channel with a small tolerance, and prints t so that a failing table row can be
// found.
void ExpectColor(Color want, Color got, float t) {
  EXPECT_NEAR(want.r, got.r, 1e-5f) << "t=" << t;
  EXPECT_NEAR(want.g, got.g, 1e-5f) << "t=" << t;
  EXPECT_NEAR(want.b, got.b, 1e-5f) << "t=" << t;
  EXPECT_NEAR(want.a, got.a, 1e-5f) << "t=" << t;
}

}  // namespace

TEST(Gradient, EvaluatesAtKeysBetweenThemAndClampsAtTheEnds) {
  // Given out of order on purpose: the ramp must sort its keys.
  Gradient g({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.0f}, {Color(0, 1, 0), 0.5f}},
             {{0.0f, 1.0f}, {1.0f, 0.0f}});
  // Colour and alpha have separate keys. At 0.25 the colour is half-way from red at 0 to green at
  // 0.5, while alpha, running from 1 to 0 over the whole range, is 0.75.
  struct Case {
    float t;
    Color want;
  } cases[] = {
      {-1.0f, {1, 0, 0, 1}},      {0.0f, {1, 0, 0, 1}},  {0.25f, {0.5f, 0.5f, 0, 0.75f}},
      {0.5f, {0, 1, 0, 0.5f}},    {0.75f, {0, 0.5f, 0.5f, 0.25f}},
      {1.0f, {0, 0, 1, 0}},       {2.0f, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) ExpectColor(c.want, g.Evaluate(c.t), c.t);
}

TEST(Gradient, DefaultsAndTheListOfColours) {
  ExpectColor(Color::White(), Gradient{}.Evaluate(0.3f), 0.3f);
  // Colour keys only: opaque.
  Gradient noAlpha({{Color(0.2f, 0.4f, 0.6f), 0.5f}}, {});
  // A single key holds on both sides of its place, and without alpha keys the alpha is 1.
  ExpectColor({0.2f, 0.4f, 0.6f, 1}, noAlpha.Evaluate(0.9f), 0.9f);
  // A list of colours spreads evenly and keeps each colour's alpha.
  Gradient list{Color(1, 1, 1, 1), Color(1, 0, 0, 0.5f), Color(0, 0, 0, 0)};
  ExpectColor({1, 0, 0, 0.5f}, list.Evaluate(0.5f), 0.5f);
  // Three colours sit at 0, 0.5 and 1, so 0.75 is the middle of the last two: red 0.5, alpha 0.25.
  ExpectColor({0.5f, 0, 0, 0.25f}, list.Evaluate(0.75f), 0.75f);
  // One colour has no neighbour to blend with and fills the whole range.
  Gradient one{Color(0, 1, 0, 1)};
  ExpectColor({0, 1, 0, 1}, one.Evaluate(0.7f), 0.7f);
}

TEST(AnimationCurve, InterpolatesByModeAndHoldsOutsideTheKeys) {
  using I = AnimationCurve::Interp;
  // Sorted, the keys are 0 at 0, 1 at 0.25 and 5 at 0.75. Smooth eases with 3u² - 2u³: t = 0.0625
  // is u = 0.25, giving 0.1875 - 0.03125 = 0.15625. Step keeps the left key's value until the next
  // key is reached, so 0.74 gives 1 and 0.75 gives 5.
  struct Case {
    I interp;
    float t, want;
  } cases[] = {
      {I::Linear, -1, 0}, {I::Linear, 0.125f, 0.5f}, {I::Linear, 0.25f, 1}, {I::Linear, 0.5f, 3}, {I::Linear, 9, 5},
      {I::Smooth, 0.125f, 0.5f}, {I::Smooth, 0.0625f, 0.15625f}, {I::Smooth, 0.5f, 3},
      {I::Step, 0.2f, 0}, {I::Step, 0.25f, 1}, {I::Step, 0.74f, 1}, {I::Step, 0.75f, 5},
  };
  for (const Case& c : cases) {
    AnimationCurve curve({{0.75f, 5}, {0, 0}, {0.25f, 1}}, c.interp);
    EXPECT_NEAR(c.want, curve.Evaluate(c.t), 1e-5f) << "mode " << static_cast<int>(c.interp) << " t=" << c.t;
  }
  // A curve without keys evaluates to 0.
  EXPECT_EQ(0.0f, AnimationCurve{}.Evaluate(1));
}
