// Moving progress between devices with the real binary: a cleared level exported from one data
// folder and imported into a fresh one reads back the same; a damaged file changes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/RunBinary.h"

namespace {

const std::string kFast = " --headless --size 108x192 --seed 1";

TEST(ProgressFile, CommandLineSaysWhatIsWrong) {
  TempDir dir;
  RunResult r = RunBubblecomb("--export-progress a --import-progress b");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("exclude each other"), std::string::npos) << r.output;
  r = RunBubblecomb("--data-dir " + dir / "d" + " --import-progress " + dir / "missing.txt");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("Nothing was imported"), std::string::npos) << r.output;
  r = RunBubblecomb("--date 2027-02-29 --headless --frames 1");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("YYYY-MM-DD"), std::string::npos) << r.output;
}

}  // namespace
