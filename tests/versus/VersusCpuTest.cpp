// The computer's choice worked out a slice of each frame: the same shots, so the same match,
// however thin the slices.
#include <gtest/gtest.h>

#include <string>

#include "content/VersusScene.h"
#include "platform/app/Json.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Random.h"
#include "platform/storage/TestTempDir.h"
#include "support/EngineFixture.h"
#include "versus/VersusCpu.h"
#include "versus/VersusMatch.h"
#include "support/VersusOpen.h"

using namespace eng;
using namespace bubble;

class VersusCpuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetPersistentDataPath(dir.path());
  }
  void TearDown() override {
    SetCpuSliceBudget(0);
    EngineTest::TearDown();
    Application::SetPersistentDataPath("");
  }
  bctest::TempDir dir;
};

TEST_F(VersusCpuTest, ASlicedChoiceMakesTheSameShotsOverAWholeMatch) {
  struct Run {
    double budget;  // seconds of a frame
    std::string summary;
    int slicedFrames = 0;  // frames after which a choice was still being worked out
  };
  // All at once; a step a frame (what is left done when the thinking time is up); a few
  // microseconds a frame.
  Run runs[] = {{0, {}, 0}, {1e-9, {}, 0}, {2e-5, {}, 0}};
  for (Run& r : runs) {
    TearDown();
    SetUp();
    SetCpuSliceBudget(r.budget);
    Random::Seed(5);
    bctest::OpenVersus(*engine, VersusSeat::CpuHard, VersusSeat::CpuEasy, 5, [] {});
    for (int k = 0; k < 60 * 60 * 20 && !engine->quitRequested; ++k) {
      Frames(1);
      for (VersusCpu* cpu : engine->FindObjectsOfType<VersusCpu>())
        if (cpu->Working()) {
          ++r.slicedFrames;
          break;
        }
    }
    ASSERT_TRUE(engine->quitRequested) << "the match never ended";
    const VersusMatch* match = engine->FindObjectOfType<VersusMatch>();
    JsonWriter w;
    match->WriteJson(w);
    r.summary = std::to_string(engine->frameCount) + " " + w.str();
  }
  EXPECT_EQ(runs[0].slicedFrames, 0) << "the desktop decides within the frame";
  for (const Run& r : {runs[1], runs[2]}) {
    EXPECT_GT(r.slicedFrames, 20) << r.budget;
    EXPECT_EQ(r.summary, runs[0].summary) << r.budget;
  }
}
