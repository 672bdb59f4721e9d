// The frame-time overlay of --fps shows in every scene of the game.
#include <gtest/gtest.h>

#include "e2e/RunBinary.h"

TEST(FrameOverlay, FpsShowsTheFrameTimeInEveryScene) {
  TempDir dir;
  for (const char* scene : {"MainMenu", "LevelSelection", "LevelBased", "Survival", "LevelEditor", "Board", "Demo"}) {
    SCOPED_TRACE(scene);
    const std::string dump = dir / (std::string(scene) + ".json");
    // 90 headless frames of exactly 1/60 s: the smoothed time has settled at 16.7 ms.
    RunResult r = RunBubblecomb(std::string("--headless --size 108x192 --fps --frames 90 --scene ") + scene +
                                " --data-dir " + dir / "data" + " --dump " + dump);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(ReadText(dump).find("\"FPSDisplay\":\"16.7 ms (60 fps)\""), std::string::npos);
  }
}
