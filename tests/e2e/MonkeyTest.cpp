// The monkey mode itself: a short run over the menus and a game ends without a fault, and
// the same seed makes the same run (so a fault it finds can be replayed).
#include <gtest/gtest.h>

#include "app/Monkey.h"
#include "e2e/RunBinary.h"

TEST(Monkey, AShortRunFindsNoFaultAndRepeatsWithItsSeed) {
  TempDir dir;
  std::string summary[2];
  for (int i = 0; i < 2; ++i) {
    RunResult r = RunBubblecomb("--headless --size 64x114 --monkey 25 --seed 5 --data-dir " + dir / ("data" + std::to_string(i)));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    size_t at = r.output.find("monkey (seed 5): 1500 frames and no fault: ");
    ASSERT_NE(at, std::string::npos) << r.output;
    summary[i] = r.output.substr(at, r.output.find('\n', at) - at);
  }
  EXPECT_EQ(summary[0], summary[1]);
  EXPECT_NE(summary[0].find("widget click"), std::string::npos) << summary[0];
}

TEST(Monkey, ItsSecondsAreAWholeNumberInRange) {
  for (const char* bad : {"--monkey 0", "--monkey -5", "--monkey abc", "--monkey=", "--monkey 99999999999"}) {
    RunResult r = RunBubblecomb(std::string("--headless ") + bad);
    EXPECT_EQ(r.exitCode, 2) << bad << ": " << r.output;
  }
}

// The help, the manual page and the monkey script once gave three different intervals.
TEST(Monkey, ItsCheckIntervalIsToldAsTheRunKeepsIt) {
  const std::string every = "every " + std::to_string(bubble::Monkey::kCheckEveryFrames) + " frames";
  std::string help = RunBubblecomb("--help").output, manual = ReadText(BC_SOURCE_DIR "/packaging/bubblecomb.6");
  for (char& c : manual) c = c == '\n' ? ' ' : c;
  EXPECT_NE(help.find("rules " + every + ", half a second"), std::string::npos) << help;
  EXPECT_NE(ReadText(BC_SOURCE_DIR "/scripts/monkey.sh").find("checked " + every + ", half a second"), std::string::npos);
  EXPECT_NE(manual.find("rules " + every + " (half a second)"), std::string::npos);
  static_assert(bubble::Monkey::kCheckEveryFrames == 30, "half a second at the headless 60 frames a second");
}
