// A window whose frames change nothing sleeps until the next due time; every wait and timer
// must still fire on the first frame at or after its time, as it would at 60 frames a second.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "platform/input/Input.h"

using namespace eng;

namespace {

// A real-time clock that the idle sleeps move forward, like a window's clock during
// SDL_WaitEventTimeout; frames themselves take 1/60 s.
class SleepingClock : public Backend {
 public:
  double NowSeconds() override { return now; }
  void PollEvents(long, std::vector<InputEvent>& out) override {
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
  }
  void Present(const DrawList&) override {}
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }
  bool LastFrameChanged() const override { return false; }
  bool WaitForInput(double seconds) override {
    if (!(seconds > 0.001)) return false;
    now += std::min(seconds, 5.0);
    ++sleeps;
    return true;
  }
  void FramePacing() override { now += 1.0 / 60.0; }
  double now = 0;
  int sleeps = 0;
  std::vector<InputEvent> pending;
};

struct Fired {
  double gameTime = -1, realTime = -1;
};

Task GameSecondsCo(double s, Fired* f) {
  co_await WaitForSeconds{s};
  f->gameTime = Time::time();
  f->realTime = Time::realtimeSinceStartup();
}
Task RealSecondsCo(double s, Fired* f) {
  co_await WaitForSecondsRealtime{s};
  f->gameTime = Time::time();
  f->realTime = Time::realtimeSinceStartup();
}
Task FixedStepsCo(int n, Fired* f) {
  co_await WaitForFixedSteps{n};
  f->gameTime = Time::time();
  f->realTime = Time::realtimeSinceStartup();
}
Task ChainCo(Fired* first, Fired* second) {
  co_await WaitForSeconds{0.75};
  first->gameTime = Time::time();
  co_await WaitForSecondsRealtime{1.25};
  second->realTime = Time::realtimeSinceStartup();
}

class Host : public Component {};

class IdleWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    engine.SetBackend(&clock);
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override { Log::SetEcho(true); }
  // The desktop frame loop: a frame, then sleep when nothing changed and nothing is due.
  void RunUntil(double realSeconds) {
    while (clock.now < realSeconds) {
      engine.Step();
      ++frames;
      if (clock.WaitForInput(engine.SecondsUntilDue())) engine.ResumeAfterWait();
      else clock.FramePacing();
    }
  }
  Engine engine;
  SleepingClock clock;
  Host* host = nullptr;
  int frames = 0;
  static constexpr double kFrame = 1.0 / 60.0;
};

TEST_F(IdleWaitTest, WaitsInGameAndRealTimeFireOnTimeWhileTheWindowSleeps) {
  Fired game, real, fixed, chainFirst, chainSecond;
  host->StartTask(GameSecondsCo(2.0, &game));
  host->StartTask(RealSecondsCo(3.5, &real));
  host->StartTask(FixedStepsCo(150, &fixed));  // 3 s of fixed steps
  host->StartTask(ChainCo(&chainFirst, &chainSecond));
  bool destroyed = false;
  GameObject* doomed = GameObject::Create("doomed");
  Ref<GameObject> doomedRef(doomed);
  Destroy(doomed, 4.0f);
  RunUntil(6.0);
  destroyed = !doomedRef.get();

  // Each fires on the first frame at or after its due time, and not a frame later.
  EXPECT_GE(game.gameTime, 2.0 - 1e-6);
  EXPECT_LT(game.gameTime, 2.0 + kFrame);
  EXPECT_GE(real.realTime, 3.5 - 1e-6);
  EXPECT_LT(real.realTime, 3.5 + kFrame);
  EXPECT_GE(fixed.gameTime, 3.0 - 1e-6);
  EXPECT_LT(fixed.gameTime, 3.0 + kFrame);
  EXPECT_GE(chainFirst.gameTime, 0.75 - 1e-6);
  EXPECT_LT(chainFirst.gameTime, 0.75 + kFrame);
  EXPECT_GE(chainSecond.realTime, 2.0 - 1e-6);
  EXPECT_LT(chainSecond.realTime, 2.0 + 2 * kFrame);
  EXPECT_TRUE(destroyed);
  // Game time kept up with real time across the sleeps (the delta cap did not eat them).
  EXPECT_NEAR(Time::time(), Time::realtimeSinceStartup(), 1e-6);
  // And it did sleep: far fewer frames than 6 s at 60 fps.
  EXPECT_GT(clock.sleeps, 0);
  EXPECT_LT(frames, 60);
}

TEST_F(IdleWaitTest, GameTimeWaitsFollowTheTimeScale) {
  Fired game, real;
  engine.timeScale = 0.5f;
  host->StartTask(GameSecondsCo(1.0, &game));  // 2 s of real time at half speed
  host->StartTask(RealSecondsCo(1.0, &real));
  RunUntil(3.0);
  EXPECT_GE(game.realTime, 2.0 - 1e-6);
  EXPECT_LT(game.realTime, 2.0 + 2 * kFrame);
  EXPECT_GE(real.realTime, 1.0 - 1e-6);
  EXPECT_LT(real.realTime, 1.0 + 2 * kFrame);

  // Stopped game time: only real-time waits are due; the window may sleep as long as it likes.
  engine.timeScale = 0;
  Fired never;
  host->StartTask(GameSecondsCo(0.1, &never));
  RunUntil(8.0);
  EXPECT_LT(never.gameTime, 0);
}

TEST_F(IdleWaitTest, AFrameIsDueAtOnceWhileSomethingWaitsForTheEndOfAFrame) {
  Fired f;
  EXPECT_EQ(engine.SecondsUntilDue(), 0);  // the host has not started yet: a frame is due
  engine.Step();
  host->StartTask(FixedStepsCo(1, &f));
  EXPECT_GT(engine.SecondsUntilDue(), 0);
  EXPECT_LE(engine.SecondsUntilDue(), 0.02 + 1e-9);
  int steps = 0;
  struct Loop {
    static Task Co(int* n) {
      for (;;) {
        ++*n;
        co_await WaitForEndOfFrame{};
      }
    }
  };
  host->StartTask(Loop::Co(&steps));
  EXPECT_EQ(engine.SecondsUntilDue(), 0);
}

}  // namespace

TEST_F(IdleWaitTest, AnAnimationThatChangesNoPixelMayWaitLongerButTimersKeepTheirTime) {
  // A drifting background wants every frame; with the window's allowance for frames that
  // changed nothing it runs about 20 frames a second, and a timer still fires on time.
  const int source = engine.AddDueSource([] { return 0.0; });
  Fired game;
  host->StartTask(GameSecondsCo(1.01, &game));
  while (clock.now < 3.0) {
    engine.Step();
    ++frames;
    if (clock.WaitForInput(engine.SecondsUntilDue(0.05))) engine.ResumeAfterWait();
    else clock.FramePacing();
  }
  engine.RemoveDueSource(source);
  EXPECT_GE(game.gameTime, 1.01 - 1e-6);
  EXPECT_LT(game.gameTime, 1.01 + kFrame);
  EXPECT_LT(frames, 3 * 25);
  EXPECT_GT(frames, 3 * 15);
  // Without the allowance it runs every frame.
  frames = 0;
  const int again = engine.AddDueSource([] { return 0.0; });
  const double start = clock.now;
  while (clock.now < start + 1.0) {
    engine.Step();
    ++frames;
    if (clock.WaitForInput(engine.SecondsUntilDue())) engine.ResumeAfterWait();
    else clock.FramePacing();
  }
  engine.RemoveDueSource(again);
  EXPECT_GE(frames, 59);
}
