// Reduced motion: clips hold what they move at its resting place, a UI element's slide or pop
// shows as a fade, small wobbles simply stop, and the clip's timing and events are the same.
#include <memory>

#include "platform/anim/Animation.h"
#include "platform/anim/Motion.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"
#include "AnimTestSupport.h"

using namespace eng;

namespace {

// Plays the same panel with reduced motion off and on. Build makes a fresh panel and points the
// fields at it, so they are valid only until that panel is destroyed.
class MotionTest : public EngineTest {
 protected:
  void TearDown() override {
    // The setting is static and would otherwise carry over into the tests that follow.
    Motion::SetReduced(false);
    EngineTest::TearDown();
  }
  // A panel whose window slides in from below while a logo breathes, ending with an event.
  void Build() {
    auto clip = std::make_shared<AnimationClip>("Show");
    // Starts 1500 away, overshoots to -36 and comes to rest at 0.
    clip->AddCurve("Window", AnimProp::PositionY, {{0, 1500}, {0.3f, -36}, {0.4f, 0}});
    clip->AddScaleCurve("Logo", {{0, 1}, {0.2f, 1.035f}, {0.4f, 1}});
    clip->AddEvent(0.4f, "HideAnim_OnEnded");
    GameObject* panel = GameObject::Create("Panel");
    recorder = panel->AddComponent<EventRecorder>();
    anim = panel->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->AddClip(clip);
    window = GameObject::Create("Window", panel)->AddComponent<UIRect>();
    logo = GameObject::Create("Logo", panel);
  }
  Animation* anim = nullptr;
  EventRecorder* recorder = nullptr;
  UIRect* window = nullptr;
  GameObject* logo = nullptr;
};

// The first pass plays with full motion, the second with reduced motion.
TEST_F(MotionTest, ASlideBecomesAFadeABreathStopsAndTheEventsKeepTheirTime) {
  long eventAfter[2] = {-1, -1};
  for (bool reduced : {false, true}) {
    Motion::SetReduced(reduced);
    Build();
    // The passes run at different absolute frames, so the event is timed from here.
    const long started = engine->frameCount;
    anim->Play();
    // One frame first, so that lastAlpha starts from a value the clip has set.
    Frames(1);
    float lastAlpha = window->motionAlpha;
    bool sawLogoMove = false, sawWindowMove = false;
    // With the frame above this makes 30 frames, 0.5 s, which covers the 0.4 s clip. The two flags
    // remember a movement seen in any frame.
    for (int f = 1; f < 30; ++f) {
      Frames(1);
      sawLogoMove = sawLogoMove || logo->transform().localScale().x != 1.0f;
      sawWindowMove = sawWindowMove || window->anchoredPosition.y != 0.0f;
      if (reduced) {
        // The overshoot is 36 of 1500, or 0.024, so a dip of that size stays inside the 0.05
        // allowed.
        EXPECT_GE(window->motionAlpha + 0.05f, lastAlpha) << "the fade only grows (bar the overshoot)";
        lastAlpha = window->motionAlpha;
      } else {
        EXPECT_EQ(window->motionAlpha, 1.0f);
      }
    }
    EXPECT_EQ(sawLogoMove, !reduced);
    EXPECT_EQ(sawWindowMove, !reduced);
    EXPECT_EQ(window->motionAlpha, 1.0f);
    EXPECT_EQ(recorder->Count("HideAnim_OnEnded"), 1);
    ASSERT_EQ(recorder->heard.size(), 1u);
    // The bool is the index: 0 holds the full motion result, 1 the reduced one.
    eventAfter[reduced] = recorder->heard[0].frame - started;
    // The old panel has to be gone before the next pass builds its own.
    Destroy(anim->gameObject());
    Frames(1);
  }
  EXPECT_EQ(eventAfter[0], eventAfter[1]) << "the same clip ends at the same frame either way";
}

TEST_F(MotionTest, TheFadeStartsFromNothingWhereTheSlideStartsOffScreen) {
  Motion::SetReduced(true);
  Build();
  anim->Play();
  Frames(1);
  // After one frame the slide would still be about 1415 of its 1500 away, so the element must be
  // nearly invisible although it already stands at its resting place.
  EXPECT_LT(window->motionAlpha, 0.1f);
  EXPECT_EQ(window->anchoredPosition.y, 0.0f);
  // A curve that ends far away rests at its first key, 0. The span is the greatest distance from
  // that rest, 1500, and not the full range from -40 to 1500.
  const Motion::Rest rest = Motion::RestOf(AnimProp::PositionY, AnimationCurve({{0, 0}, {0.1f, -40}, {0.34f, 1500}}));
  EXPECT_EQ(rest.value, 0.0f) << "a hide clip rests at its start";
  EXPECT_EQ(rest.span, 1500.0f);
}

}  // namespace
