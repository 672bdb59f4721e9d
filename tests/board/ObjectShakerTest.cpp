/*
 * Checks that a shake moves an object about a remembered position while a condition holds, then
 * puts it back and runs an optional action. Shake runs as a task on the shaker, so the tests step
 * frames and change what the condition sees. The time scale and the reduced motion setting are
 * global, so the tests that change them set them back.
 */
#include "board/ObjectShaker.h"

#include "platform/anim/Motion.h"
#include "platform/core/Random.h"

#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

class ObjectShakerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    target = GameObject::Create("Target");
    // A spot away from the origin, so that a restore to (0, 0) would be noticed.
    target->transform().SetPosition({1, 2});
    shaker = GameObject::Create("Shaker")->AddComponent<ObjectShaker>();
  }
  GameObject* target = nullptr;
  ObjectShaker* shaker = nullptr;
};

TEST_F(ObjectShakerTest, FalseConditionRestoresAndRunsTheActionAtOnce) {
  int ran = 0;
  shaker->Shake(target, [] { return false; }, 0.5f, 2, [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(target->transform().position(), (Vec2{1, 2}));
  shaker->Shake(target, [] { return false; }, 0.5f, 2, nullptr);  // no action: just ends
  EXPECT_EQ(shaker->RunningTaskCount(), 0u);
}

TEST_F(ObjectShakerTest, ShakesWithinAmountAndComesBackExactlyToTheRememberedSpot) {
  bool shaking = true;
  int ran = 0;
  float maxOffset = 0;
  bool moved = false;
  shaker->Shake(target, [&] { return shaking; }, 0.3f, 2, [&] { ++ran; });
  for (int f = 0; f < 20; ++f) {
    Vec2 off = target->transform().position() - Vec2{1, 2};
    maxOffset = std::max(maxOffset, off.Length());
    moved = moved || off.Length() > 0;
    Frames(1);
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(maxOffset, 0.3f + 1e-5f);
  target->transform().SetPosition({5, 5});  // whatever moved it meanwhile, the restore wins
  shaking = false;
  Frames(5);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(target->transform().position(), (Vec2{1, 2}));
}

TEST_F(ObjectShakerTest, ZeroIntervalStillLetsTheFrameEndAndStandsStillWhilePaused) {
  int evaluations = 0;
  // The limit of 1000 keeps a shake that never yields from hanging the test: it would run out
  // within one frame and fail the count below.
  shaker->Shake(target, [&] { return ++evaluations < 1000; }, 0.1f, 0, nullptr);
  Frames(1);  // returns: the condition is looked at about once per fixed step
  EXPECT_LT(evaluations, 10);
  Time::SetTimeScale(0);
  int before = evaluations;
  Vec2 at = target->transform().position();
  Frames(5);
  EXPECT_EQ(evaluations, before);
  EXPECT_EQ(target->transform().position(), at);
  Time::SetTimeScale(1);
}

TEST_F(ObjectShakerTest, DestroyedTargetEndsTheShakeQuietly) {
  // The condition stays true, so only the loss of the target can end this task.
  shaker->Shake(target, [] { return true; }, 0.1f, 1, nullptr);
  Destroy(target);
  Frames(3);
  EXPECT_EQ(shaker->RunningTaskCount(), 0u);
}

TEST_F(ObjectShakerTest, WithReducedMotionTheObjectStaysStillAndTheRandomNumbersGoOnAsInAShake) {
  uint64_t after[2] = {0, 0};
  for (bool reduced : {false, true}) {
    Motion::SetReduced(reduced);
    // Both passes start from the same seed, so the number drawn at the end matches only if the
    // still shake used up as many random numbers as the moving one.
    Random::Seed(7);
    int frames = 0;
    bool moved = false;
    shaker->Shake(target, [&] { return frames < 20; }, 0.3f, 2, nullptr);
    for (; frames < 20; ++frames) {
      moved = moved || target->transform().position() != Vec2{1, 2};
      Frames(1);
    }
    // Lets the task see that the condition no longer holds and finish before the closing number is
    // drawn.
    Frames(2);
    EXPECT_EQ(moved, !reduced);
    after[reduced] = static_cast<uint64_t>(Random::Range(0, 1 << 30));
  }
  Motion::SetReduced(false);
  EXPECT_EQ(after[0], after[1]) << "the bubbles to come do not depend on the setting";
}
