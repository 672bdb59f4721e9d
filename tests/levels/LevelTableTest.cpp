// The level table's text: what the rating tool writes is read back the same, a damaged line
// costs only itself, and the stars follow the thresholds.
#include <gtest/gtest.h>

#include "levels/LevelTable.h"

namespace {

using bubble::LevelTable;
using bubble::LevelTableRow;

// An unmeasured figure is written as a dash, whether it is a threshold of 0 or a win count of -1.
// Reading turns the dash back into the value that fits its column, so personWins is -1 again.
TEST(LevelTable, WhatIsWrittenReadsBackTheSame) {
  std::vector<LevelTableRow> rows(2);
  rows[0] = {1, "Warm-up", 6, 8, 40, 40, 40};
  rows[1] = {2, "Bridge", 0, 0, -1, 39, 40};  // not rated by the person yet
  const std::string text = LevelTable::Format(rows);
  EXPECT_NE(text.find("2\tBridge\t-\t-\t-\t39\t40\n"), std::string::npos) << text;
  const std::vector<LevelTableRow> back = LevelTable::Parse(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].name, "Warm-up");
  EXPECT_EQ(back[0].threeStarShots, 6);
  EXPECT_EQ(back[0].twoStarShots, 8);
  EXPECT_EQ(back[1].personWins, -1);
  EXPECT_EQ(back[1].solverWins, 39);
  EXPECT_FALSE(back[1].HasThresholds());
}

// The comment, the blank line, the line numbered x and the 2 without a name give no row, so the
// later 2 is the only one with that number. Carriage returns do not spoil a figure, and a field
// beyond the seventh does not cost the line its row.
TEST(LevelTable, ADamagedLineCostsOnlyItself) {
  std::vector<std::string> problems;
  const auto rows = LevelTable::Parse("# comment\r\n1\tOne\t5\t7\r\n\nx\tNo number\n2\t\n2\tTwo\tlots\t9\t1\t2\t3\t4\n",
                                      &problems);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "One");
  EXPECT_EQ(rows[0].twoStarShots, 7);
  EXPECT_EQ(rows[0].personWins, -1) << "a short line has no more figures";
  EXPECT_EQ(rows[1].name, "Two");
  EXPECT_EQ(rows[1].threeStarShots, 0) << "a figure that is no number is not measured";
  EXPECT_EQ(problems.size(), 2u);
}

// Both thresholds are inclusive: with 10 and 14, shot 10 still earns 3 stars and shot 14 still
// earns 2. A clear gives at least one star.
TEST(LevelTable, StarsFollowTheThresholds) {
  const LevelTableRow rated{1, "One", 10, 14, 30, 40, 40}, unrated{2, "Two", 0, 0, -1, -1, 0};
  struct Case {
    int shots, stars;
  } cases[] = {{1, 3}, {10, 3}, {11, 2}, {14, 2}, {15, 1}, {400, 1}};
  for (const Case& c : cases) EXPECT_EQ(rated.Stars(c.shots), c.stars) << c.shots << " shots";
  EXPECT_EQ(unrated.Stars(1), 1) << "a level without thresholds gives one star for a clear";
}

}  // namespace
