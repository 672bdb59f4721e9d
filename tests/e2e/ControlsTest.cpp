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

TEST(Controls, ARecordedSessionReplaysToTheSameDump) {
  TempDir dir;
  // Keys, the hovering mouse and its click, the pad, a tap: every kind of input the game takes.
  WriteText(dir / "s.txt",
            "160 keydown left\n180 keyup left\n185 key space\n"
            "300 mouse move 700 900\n310 mouse down 0 700 900\n311 mouse up 0 700 900\n"
            "420 pad axis leftx 0.8\n440 pad axis leftx 0\n445 pad down a\n446 pad up a\n"
            "560 shoot -30\n700 quit\n");
  RunResult rec = RunBubblecomb("--headless --size 108x192 --level 2 --seed 9 --script " + dir / "s.txt" + " --record " +
                                dir / "rec.txt" + " --data-dir " + dir / "a" + " --dump " + dir / "a.json");
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  const std::string record = ReadText(dir / "rec.txt");
  EXPECT_EQ(record.rfind("# bubblecomb record seed=9 scene=LevelBased level=2", 0), 0u) << record;
  EXPECT_TRUE(Has(record, "445 pad down a\n"));
  EXPECT_TRUE(Has(record, "420 pad axis leftx 0.8\n"));
  EXPECT_TRUE(Has(record, "\n700 quit\n"));

  // No seed, level or frame count on the command line: the record says them.
  RunResult replay = RunBubblecomb("--headless --size 108x192 --script " + dir / "rec.txt" + " --data-dir " + dir / "b" + " --dump " +
                                   dir / "b.json");
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  const std::string a = ReadText(dir / "a.json"), b = ReadText(dir / "b.json");
  EXPECT_TRUE(Has(a, "\"totalMoves\":4")) << "all four shots were fired";
  EXPECT_EQ(a, b);
}

TEST(Controls, AReplayStepsTheClockAsTheRecordedWindowDid) {
  TempDir dir;
  // A window's frames: a thirtieth of a second each from frame 10 on.
  std::string script = "# bubblecomb record seed=4 scene=MainMenu touchscreen=0\n";
  for (int f = 10; f <= 40; ++f) script += std::to_string(f) + " time " + std::to_string(1.0 + (f - 10) / 30.0) + "\n";
  // Then the idle window slept two seconds: that frame takes them all, uncapped.
  script += "41 time 4 waited\n42 quit\n";
  WriteText(dir / "rec.txt", script);
  RunResult r = RunBubblecomb("--headless --script " + dir / "rec.txt" + " --data-dir " + dir / "d" + " --dump " +
                              dir / "d.json");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Frames 0 to 9 at 1/60 s, the jump to the first reading (capped at a third of a second),
  // 30 frames of 1/30 s, and the two seconds of sleep.
  const std::string dump = ReadText(dir / "d.json");
  EXPECT_TRUE(Has(dump, "\"scene\":\"MainMenu\"")) << dump.substr(0, 200);
  const size_t at = dump.find("\"time\":");
  ASSERT_NE(at, std::string::npos);
  const double t = std::stod(dump.substr(at + 7));
  EXPECT_NEAR(t, 10 / 60.0 + 1.0 / 3.0 + 1.0 + 2.0, 1e-3);
}

TEST(Controls, PadLinesAreCheckedAndABrokenRecordHeaderIsRefused) {
  TempDir dir;
  WriteText(dir / "bad.txt", "10 pad down z\n");
  RunResult bad = RunBubblecomb("--headless --frames 20 --script " + dir / "bad.txt" + " --data-dir " + dir / "d");
  EXPECT_NE(bad.exitCode, 0);
  EXPECT_TRUE(Has(bad.output, "pad down|up takes a button")) << bad.output;
  WriteText(dir / "head.txt", "# bubblecomb record seed=twelve\n10 quit\n");
  RunResult head = RunBubblecomb("--headless --script " + dir / "head.txt" + " --data-dir " + dir / "d");
  EXPECT_EQ(head.exitCode, 2);
  EXPECT_TRUE(Has(head.output, "seed 'twelve'")) << head.output;
}
