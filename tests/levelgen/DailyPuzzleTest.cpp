// The daily puzzle: dates, the random boards drawn by the designer's rules, and the board a
// date gives, which must be the same on every run and every machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "levelgen/DailyDate.h"
#include "levelgen/Grid.h"
#include "levelgen/RandomBoard.h"
#include "rating/DailyPuzzle.h"

namespace {

using bubble::DailyGenerator;
using levelgen::DailyDate;

TEST(DailyDate, ParsesRealDaysOnly) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2027-01-15", true}, {"2028-02-29", true},  {"2000-02-29", true},  {"1970-01-01", true},
      {"9999-12-31", true}, {"2027-02-29", false}, {"1900-02-29", false}, {"1969-12-31", false},
      {"2027-13-01", false}, {"2027-04-31", false}, {"2027-00-10", false}, {"2027-1-15", false},
      {"2027/01/15", false}, {"", false},           {"2027-01-15x", false}, {" 027-01-15", false},
  };
  for (const Case& c : cases) {
    DailyDate d;
    std::string error;
    EXPECT_EQ(DailyDate::Parse(c.text, d, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d.Text(), c.text);
    } else {
      EXPECT_NE(error.find("YYYY-MM-DD"), std::string::npos) << error;
    }
  }
}

TEST(DailyDate, CountsDaysAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ((DailyDate{1970, 1, 1}).DayNumber(), 0);
  EXPECT_EQ((DailyDate{2000, 3, 1}).DayNumber(), 11017);
  EXPECT_EQ((DailyDate{2027, 1, 15}).DayNumber(), 20833);
  for (int64_t n = 20000; n < 20000 + 3 * 366; ++n) {
    const DailyDate d = DailyDate::FromDayNumber(n);
    ASSERT_EQ(d.DayNumber(), n) << d.Text();
    DailyDate back;
    ASSERT_TRUE(DailyDate::FromKey(d.Key(), back));
    EXPECT_EQ(back, d);
  }
  EXPECT_EQ(DailyDate::FromDayNumber((DailyDate{2028, 2, 28}).DayNumber() + 1).Text(), "2028-02-29");
  EXPECT_EQ(DailyDate::FromDayNumber((DailyDate{2027, 12, 31}).DayNumber() + 1).Text(), "2028-01-01");
  DailyDate d;
  EXPECT_FALSE(DailyDate::FromKey(20270229, d));
  EXPECT_FALSE(DailyDate::FromKey(0, d));
}

TEST(RandomBoard, KeepsTheDesignersRulesAndRepeatsBySeed) {
  for (uint64_t seed = 0; seed < 300; ++seed) {
    const levelgen::Grid grid = levelgen::RandomBoard(seed);
    std::string error;
    EXPECT_TRUE(levelgen::CheckRules(grid, error)) << "seed " << seed << ": " << error;
    EXPECT_EQ(levelgen::Checksum(grid), levelgen::Checksum(levelgen::RandomBoard(seed)));
  }
  EXPECT_NE(levelgen::Checksum(levelgen::RandomBoard(1)), levelgen::Checksum(levelgen::RandomBoard(2)));
}

// These boards are what every device plays on those days: a change here changes the daily
// puzzle for everyone, and must be meant.
TEST(DailyPuzzle, ThreeDatesGiveTheirPinnedBoards) {
  struct Pin {
    DailyDate date;
    int32_t candidate;
    const char* checksum;
  };
  const Pin pins[] = {
      {{2027, 1, 15}, 0, "95c712a05dfe32d8"},
      {{2027, 1, 3}, 0, "ab0da5706af1d665"},
      {{2027, 1, 10}, 1, "f4477f940cb8ff60"},
  };
  for (const Pin& pin : pins) {
    const bubble::DailyPuzzle p = DailyGenerator::Generate(pin.date);
    EXPECT_EQ(p.checksum, pin.checksum) << pin.date.Text() << "\n" << levelgen::Describe(p.grid);
    EXPECT_EQ(p.candidate, pin.candidate) << pin.date.Text();
    EXPECT_TRUE(p.fits);
    EXPECT_EQ(p.games, DailyGenerator::kGames);
    EXPECT_GE(p.personWins, DailyGenerator::kMinWins);
    EXPECT_LE(p.personWins, DailyGenerator::kMaxWins);
    EXPECT_GT(p.threeStarShots, 0);
    EXPECT_GE(p.twoStarShots, p.threeStarShots);
    ASSERT_EQ(p.layout.size(), static_cast<size_t>(levelgen::kRows));
  }
}

// The person model's win rate on each of 30 consecutive days. About 20 s: run by ctest as
// DailyPuzzleMonth.* (label "slow", three slices of ten days in parallel); the run of the
// whole unit test binary skips it.
TEST(DailyPuzzleMonth, ThirtyDatesAreWithinTheWinRange) {
  const char* slice = std::getenv("BC_DAILY_MONTH_SLICE");
  if (!slice) GTEST_SKIP() << "run by ctest's DailyPuzzleMonth tests";
  const int first = std::atoi(slice) * 10;
  const DailyDate start{2027, 1, 1};
  for (int k = first; k < first + 10; ++k) {
    const DailyDate date = DailyDate::FromDayNumber(start.DayNumber() + k);
    const bubble::DailyPuzzle p = DailyGenerator::Generate(date);
    std::printf("%s: board %d, person won %d of %d, stars at %d/%d shots, %d games searched\n", date.Text().c_str(),
                p.candidate, p.personWins, p.games, p.threeStarShots, p.twoStarShots, p.gamesPlayed);
    EXPECT_TRUE(p.fits) << date.Text();
    EXPECT_EQ(p.games, DailyGenerator::kGames) << date.Text();
    EXPECT_GE(p.personWins, DailyGenerator::kMinWins) << date.Text();
    EXPECT_LE(p.personWins, DailyGenerator::kMaxWins) << date.Text();
  }
}

}  // namespace
