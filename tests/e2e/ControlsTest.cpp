// The controls beside touch, through the real binary: key names in scripts, the settings
// that outlive a run.
#include <gtest/gtest.h>

#include "e2e/RunBinary.h"

namespace {
const std::string kFast = " --headless --size 108x192 --seed 1";
bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
}  // namespace

TEST(Controls, KeydownLeftForThirtyFramesTurnsThirtyDegreesAndKeySpaceFiresOneShot) {
  TempDir dir;
  WriteText(dir / "s.txt",
              "160 keydown left\n"
              "190 keyup left\n"
              "195 dump " + dir / "aimed.json" + "\n"
              "200 key space\n"
              "320 dump " + dir / "fired.json" + "\n");
  RunResult r = RunBubblecomb("--level 1 --frames 330 --data-dir " + dir / "data" + " --script " + dir / "s.txt" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string aimed = ReadText(dir / "aimed.json");
  EXPECT_TRUE(Has(aimed, "\"rotation\":30")) << aimed.substr(aimed.find("\"launcher\""), 80);
  EXPECT_TRUE(Has(aimed, "\"totalMoves\":0"));
  EXPECT_TRUE(Has(ReadText(dir / "fired.json"), "\"totalMoves\":1"));
}

TEST(Controls, ThePreviewAndMotionSettingsAreStoredAndReadByTheNextRun) {
  TempDir dir;
  const std::string data = " --data-dir " + dir / "data";
  RunResult first = RunBubblecomb("--frames 20 --dump " + dir / "first.json" + data + kFast);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_FALSE(Has(ReadText(dir / "first.json"), "LandingPreview")) << "defaults are not written until changed";

  WriteText(dir / "s.txt", "60 click SettingsBtn\n120 click PreviewBtn\n125 click MotionBtn\n");
  RunResult set = RunBubblecomb("--frames 140 --script " + dir / "s.txt" + data + kFast);
  ASSERT_EQ(set.exitCode, 0) << set.output;

  RunResult again = RunBubblecomb("--frames 20 --dump " + dir / "again.json" + data + kFast);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const std::string dump = ReadText(dir / "again.json");
  EXPECT_TRUE(Has(dump, "\"LandingPreview\":0")) << dump;
  EXPECT_TRUE(Has(dump, "\"ReducedMotion\":1")) << dump;
}
