// A window's frames follow what changes on it: full rate while things move fast, a few a second
// while they only drift by a pixel now and then (the menu's breathing logo).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/Runner.h"
#include "platform/core/Log.h"

namespace {
using namespace eng;

// A window on a clock of its own: every frame changes the screen once `every` seconds have
// passed since its last change, by `step` pixels; sleeps and paced frames move the clock.
class DriftingWindow : public Backend {
 public:
  DriftingWindow(double every, int step) : every_(every), step_(step) {}
  double NowSeconds() override { return now; }
  void PollEvents(long, std::vector<InputEvent>& out) override {
    if (touching) out.push_back(InputEvent{});  // the player's finger, every frame
  }
  void Present(const DrawList&) override {
    changed_ = now - lastChange_ >= every_ - 1e-9;
    if (changed_) lastChange_ = now;
  }
  bool SaveScreenshot(const std::string&, std::string&) override { return false; }
  bool LastFrameChanged() const override { return changed_; }
  int LastFrameStep() const override { return changed_ ? step_ : 0; }
  void FramePacing() override { now += 1.0 / 60.0; }
  bool WaitForInput(double seconds) override {
    if (!(seconds > 0.001)) return false;
    seconds = std::min(seconds, 0.5);  // a window looks again twice a second, as SdlBackend does
    longestSleep = std::max(longestSleep, seconds);
    now += seconds;
    return true;
  }
  double now = 0, longestSleep = 0;
  bool touching = false;

 private:
  double every_;
  int step_;
  bool changed_ = false;
  double lastChange_ = -1;
};

// Frames run over two seconds of the window's clock.
int FramesInTwoSeconds(bubble::GameRun& run, DriftingWindow& w) {
  int frames = 0;
  while (w.now < 2.0 && bubble::RunFrame(run)) ++frames;
  return frames;
}

struct Drift {
  const char* what;
  double every;
  int step;
  int fewest, most;
  bool touching = false;
};

TEST(FramePacing, SlowDriftsRunAFewFramesASecondAndFastMovesRunAll) {
  Log::SetEcho(false);
  for (const Drift& d : {Drift{"a pixel every tenth of a second", 0.1, 1, 15, 25},
                         Drift{"ten pixels a frame", 0, 10, 110, 125},
                         Drift{"a pixel a frame (60 a second)", 0, 1, 110, 125},
                         Drift{"a pixel every tenth while the player touches", 0.1, 1, 50, 90, true}}) {
    bubble::GameRun run;
    run.engine = std::make_unique<Engine>();
    auto window = std::make_unique<DriftingWindow>(d.every, d.step);
    DriftingWindow& w = *window;
    w.touching = d.touching;
    run.backend = std::move(window);
    run.tap = std::make_unique<bubble::RecordReplayBackend>(*run.backend);
    run.engine->SetBackend(run.tap.get());
    run.engine->AddDueSource([] { return 0.0; });  // an animation plays, as the menu's logo does
    const int frames = FramesInTwoSeconds(run, w);
    EXPECT_GE(frames, d.fewest) << d.what;
    EXPECT_LE(frames, d.most) << d.what;
    EXPECT_LE(w.longestSleep, 0.1 + 1e-9) << d.what << ": a changing screen waits no longer than a slow frame";
    run.engine->SetBackend(nullptr);
  }
  Log::SetEcho(true);
}

}  // namespace
