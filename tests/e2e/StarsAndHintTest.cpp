// Stars and bests per level, and the hint, through the real binary: what a clear stores, that
// a worse clear keeps the better results, and that a clear after a hint stores at most two
// stars and says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "e2e/RunBinary.h"

namespace {

const std::string kFast = " --headless --size 108x192 --seed 1";

bool Has(const std::string& dump, const std::string& what) { return dump.find(what) != std::string::npos; }

std::string PlayLevel1(TempDir& dir, const std::string& script, const std::string& dump) {
  WriteText(dir / "s.txt", script);
  RunResult r = RunBubblecomb("--level 1 --frames 3000 --data-dir " + dir / "data" + " --script " + dir / "s.txt" +
                              " --dump " + dir / dump + kFast);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return ReadText(dir / dump);
}

TEST(StarsAndBests, AQuickClearStoresThreeStarsAndAWorseOneKeepsThem) {
  TempDir dir;
  std::string d = PlayLevel1(dir, "200 autoplay 80\n", "quick.json");
  ASSERT_TRUE(Has(d, "\"active\":[\"GameWinUI\"]")) << d.substr(0, 300);
  EXPECT_TRUE(Has(d, "\"progress\":{\"stars\":{\"1\":3},\"totalStars\":3,\"best\":{\"1\":{\"score\":")) << d;
  EXPECT_TRUE(Has(d, "\"shots\":2}")) << d;
  EXPECT_FALSE(Has(d, "\"NewBestTxt\":\"NEW BEST!\"")) << "a first clear is no record to beat";

  // Three misses into the corners first: five shots, one star. The three stars and the two
  // shots stay; the score is the better of the two clears.
  d = PlayLevel1(dir, "200 shoot 68\n300 shoot -68\n400 shoot 68\n500 autoplay 80\n", "slow.json");
  ASSERT_TRUE(Has(d, "\"active\":[\"GameWinUI\"]")) << d.substr(0, 300);
  EXPECT_TRUE(Has(d, "\"stars\":{\"1\":3}")) << d;
  EXPECT_TRUE(Has(d, "\"shots\":2}")) << d;
  EXPECT_FALSE(Has(d, "\"score\":0,\"shots\"")) << d;

  // The level selection shows them: the total in the header.
  RunResult r = RunBubblecomb("--scene LevelSelection --frames 5 --data-dir " + dir / "data" + " --dump " +
                              dir / "ls.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(ReadText(dir / "ls.json"), "\"TotalStarsTxt\":\"\u2605 3 / ")) << ReadText(dir / "ls.json");
}

TEST(Hint, ShowsAnAimAndAClearAfterItStoresAtMostTwoStars) {
  TempDir dir;
  const std::string d = PlayLevel1(dir,
                                   "150 click HintBtn\n"
                                   "160 dump " + dir / "hint.json" + "\n"
                                   "170 click HintBtn\n"  // one hint per attempt: the second does nothing
                                   "200 autoplay 80\n",
                                   "end.json");
  const std::string hint = ReadText(dir / "hint.json");
  EXPECT_FALSE(Has(hint, "\"hint\":null")) << hint.substr(hint.find("\"aim\""), 80);
  EXPECT_TRUE(Has(hint, "\"hint\":")) << hint.substr(hint.find("\"aim\""), 80);
  ASSERT_TRUE(Has(d, "\"active\":[\"GameWinUI\"]")) << d.substr(0, 300);
  EXPECT_TRUE(Has(d, "\"stars\":{\"1\":2}")) << d;
  EXPECT_TRUE(Has(d, "\"HintNoteTxt\":\"At most 2 stars after a hint\"")) << d;
  EXPECT_TRUE(Has(d, "\"hint\":null")) << "the hint ends with the shot";
}

// The hint showed the old colour's shot after a swap; now it follows the bubble to be fired, as
// if the player had asked after swapping.
TEST(Hint, FollowsASwap) {
  auto hintAfter = [](const std::string& first, const std::string& second) {
    TempDir dir;
    PlayLevel1(dir, "150 " + first + "\n160 " + second + "\n170 dump " + dir / "h.json" + "\n", "end.json");
    const std::string d = ReadText(dir / "h.json");
    const size_t at = d.find("\"hint\":", d.find("\"aim\""));
    return at == std::string::npos ? std::string("no hint key") : d.substr(at, d.find_first_of(",}", at) - at);
  };
  const std::string askedAfter = hintAfter("swap", "click HintBtn");
  EXPECT_NE(askedAfter, "\"hint\":null");
  EXPECT_EQ(hintAfter("click HintBtn", "swap"), askedAfter);
}

}  // namespace

namespace {

// The daily puzzle of a fixed day: the same board on every run, as the pinned boards say
// (tests/levelgen/DailyPuzzleTest.cpp), found by the scene's own search.
TEST(DailyScene, TheSameDateGivesTheSameBoardOnEveryRun) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    TempDir dir;
    RunResult r = RunBubblecomb("--scene Daily --date 2027-01-15 --frames 90 --data-dir " + dir / "data" + " --dump " +
                                dir / "d.json" + (run ? " --headless --size 108x192 --seed 9" : kFast));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("the puzzle of 2027-01-15 is board 0 (95c712a05dfe32d8)"), std::string::npos) << r.output;
    const std::string d = ReadText(dir / "d.json");
    // The board's cells alone: the launcher's bubbles after them come from the run's seed.
    const size_t at = d.find("\"cells\"");
    const std::string cells = d.substr(at, d.find("]]", at) - at);
    EXPECT_EQ(cells.find("[[-1,-1,-1,-1,-1,-1,-1,-1]"), std::string::npos) << "a board from its top row: " << cells;
    if (run == 0) first = cells;
    EXPECT_EQ(cells, first);
  }
}

// A recording replayed on another day played that day's puzzle instead of the recorded one.
TEST(DailyScene, ARecordingReplaysTheDayItWasPlayed) {
  TempDir dir;
  RunResult r = RunBubblecomb("--scene Daily --date 2027-01-15 --frames 90 --data-dir " + dir / "a" + " --record " +
                              dir / "rec.txt" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(ReadText(dir / "rec.txt").find(" date=2027-01-15"), std::string::npos);
  r = RunBubblecomb("--frames 90 --data-dir " + dir / "b" + " --script " + dir / "rec.txt" +
                    " --headless --size 108x192");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("the puzzle of 2027-01-15 is board 0"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// A progress file as another device would write it: its lines and their checksum.
std::string ProgressFileOf(const std::string& lines) {
  const std::string body = "Bubblecomb progress 1\n" + lines;
  uint32_t h = 2166136261u;
  for (unsigned char c : body) h = (h ^ c) * 16777619u;
  char sum[9];
  std::snprintf(sum, sizeof sum, "%08x", h);
  return body + "checksum " + sum + "\n";
}

// The Modes panel's DAILY entry: the streak and the last seven days' stars, from progress
// imported from another device.
TEST(DailyEntry, ShowsTheStreakAndTheLastSevenDays) {
  TempDir dir;
  WriteText(dir / "p.txt", ProgressFileOf("DailyStars20270110 3\nDailyStars20270113 1\nDailyStars20270114 2\n"
                                          "DailyStars20270115 3\n"));
  RunResult r = RunBubblecomb("--data-dir " + dir / "data" + " --import-progress " + dir / "p.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  WriteText(dir / "s.txt", "60 click ModesBtn\n");
  r = RunBubblecomb("--date 2027-01-15 --frames 120 --data-dir " + dir / "data" + " --script " + dir / "s.txt" +
                    " --dump " + dir / "d.json" + kFast);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string d = ReadText(dir / "d.json");
  EXPECT_TRUE(Has(d, "\"StreakTxt\":\"Streak: 3 days\"")) << d.substr(d.find("\"texts\""), 600);
  EXPECT_TRUE(Has(d, "\"daily\":{\"date\":\"2027-01-15\",\"stars\":3,\"streak\":3}")) << d;
}

}  // namespace
