#include "solver/PersonModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"

namespace bubble {

std::string PlayerModel::Describe() const {
  if (kind == Kind::Solver) return "solver";
  char spread[32];
  std::snprintf(spread, sizeof spread, "%g", static_cast<double>(aimError));
  return std::string("person (aim error ") + spread + " degrees)";
}

bool PlayerModel::ParseKind(const std::string& text, Kind& out) {
  if (text == "solver") out = Kind::Solver;
  else if (text == "person") out = Kind::Person;
  else return false;
  return true;
}

// The seed is stirred so that seed 1 and seed 2 give unrelated hands.
PersonModel::PersonModel(uint64_t seed, float aimErrorDegrees)
    : state_(seed ^ 0x6a09e667f3bcc909ull), sigma_(std::max(0.0f, aimErrorDegrees)) {}

// splitmix64: small, fast and the same on every compiler and standard library, so a rating
// made on the desktop repeats in any build.
uint64_t PersonModel::NextBits() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Box-Muller in double precision from two uniform draws in (0, 1]; the second value of each
// pair is kept for the next shot.
float PersonModel::NextError() {
  if (haveSpare_) {
    haveSpare_ = false;
    return spare_ * sigma_;
  }
  const double u1 = (static_cast<double>(NextBits() >> 11) + 1.0) / 9007199254740992.0;
  const double u2 = static_cast<double>(NextBits() >> 11) / 9007199254740992.0;
  const double r = std::sqrt(-2.0 * std::log(u1));
  constexpr double kTwoPi = 6.283185307179586;
  spare_ = static_cast<float>(r * std::sin(kTwoPi * u2));
  haveSpare_ = true;
  return static_cast<float>(r * std::cos(kTwoPi * u2)) * sigma_;
}

namespace {

// Straight if anything straight makes a match, else whatever the planner likes best.
PlanSteps PickSteps(BubbleShooterBase* board, PlannerContext context, ShotChoice* out) {
  context.lookAhead = false;
  context.allowSwap = false;
  context.maxBounces = 0;
  for (PlanSteps s = ShotPlanner::ChooseSteps(board, context, out); s.Step();) co_yield 0;
  if (!out->found || out->burst == 0) {
    context.maxBounces = -1;
    ShotChoice any;
    for (PlanSteps s = ShotPlanner::ChooseSteps(board, context, &any); s.Step();) co_yield 0;
    if (any.found) *out = any;
  }
}

}  // namespace

ShotChoice PersonModel::Choose(BubbleShooterBase& board, PlannerContext context) {
  ShotChoice choice;
  ChooseSteps(&board, context, &choice).Finish();
  return choice;
}

PlanSteps PersonModel::ChooseSteps(BubbleShooterBase* board, PlannerContext context, ShotChoice* out) {
  // The hand's error is drawn first: planning dropped halfway leaves the hand's sequence as a
  // whole choice would.
  const float error = NextError();
  const bool maySwap = context.allowSwap;
  context.swapped = false;
  ShotChoice choice;
  for (PlanSteps s = PickSteps(board, context, &choice); s.Step();) co_yield 0;
  // A person swaps when the bubble ready makes no match and the next one does.
  if (maySwap && (!choice.found || choice.burst == 0)) {
    context.swapped = true;
    ShotChoice other;
    for (PlanSteps s = PickSteps(board, context, &other); s.Step();) co_yield 0;
    if (other.found && other.burst > 0) {
      other.swap = true;
      choice = other;
    }
  }
  if (choice.found) choice.degrees = std::clamp(choice.degrees + error, -context.maxAngle, context.maxAngle);
  *out = choice;
}

}  // namespace bubble
