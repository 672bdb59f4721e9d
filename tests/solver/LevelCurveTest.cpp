// The rules of the level order on small made-up tables and layouts: each broken rule is named,
// and a table that keeps them all passes.
#include <gtest/gtest.h>

#include "solver/LayoutArt.h"
#include "solver/LevelCurve.h"

namespace {

using namespace bubble;

// Twenty levels: ten teaching levels won 40 of 40, then an even fall to 15 of 40.
std::vector<LevelTableRow> GoodTable() {
  std::vector<LevelTableRow> rows;
  for (int n = 1; n <= 20; ++n) {
    // The division drops the fraction: level 11 loses 25 / 10 = 2 and has 38 wins, level 14 loses
    // 10 and has 30, level 20 loses 25 and has 15.
    const int wins = n <= 10 ? 40 : 40 - (n - 10) * 25 / 10;
    rows.push_back({n, "L" + std::to_string(n), 5, 8, wins, 40, 40});
  }
  return rows;
}

// True if any problem contains the words; others may stand beside it, since one changed row can
// break several rules.
bool Names(const CurveReport& r, const std::string& words) {
  for (const std::string& p : r.problems)
    if (p.find(words) != std::string::npos) return true;
  return false;
}

TEST(LevelCurve, EachBrokenRateRuleIsNamed) {
  EXPECT_TRUE(LevelCurve::CheckRates(GoodTable()).problems.empty());
  // The percentages are wins of 40 games: 37 give 92.5, 15 give 37.5, 30 give 75.0 and 35 give
  // 87.5. The dip lifts level 17 from 23 wins to 40, above its neighbours.
  struct Case {
    const char* what;
    int level;
    int personWins, solverWins;
    const char* says;
  } cases[] = {
      {"a teaching level lost", 4, 37, 40, "teaching level 4 is won 92.5%"},
      {"a wall", 14, 15, 40, "level 14 is won 37.5% of the time"},
      {"a dip", 17, 40, 40, "above the curve"},
      {"a last level too easy", 20, 30, 40, "the last level is won 75.0%"},
      {"a level the solver cannot be sure of", 12, 37, 35, "the solver wins level 12 only 87.5%"},
  };
  for (const Case& c : cases) {
    // A fresh table for each case, so that only one row is ever out of order.
    std::vector<LevelTableRow> rows = GoodTable();
    rows[c.level - 1].personWins = c.personWins;
    rows[c.level - 1].solverWins = c.solverWins;
    const CurveReport r = LevelCurve::CheckRates(rows);
    EXPECT_TRUE(Names(r, c.says)) << c.what << ": " << (r.problems.empty() ? "no problem" : r.problems[0]);
  }
  std::vector<LevelTableRow> unrated = GoodTable();
  // Minus one marks a missing rating, and index 5 is level 6.
  unrated[5].solverWins = -1;
  EXPECT_TRUE(Names(LevelCurve::CheckRates(unrated), "level 6 has not been rated by both players"));
}

TEST(LevelCurve, LevelsTooAlikeMirroredOrBlockyAreNamed) {
  const LevelLayout wedge = Art({"0000....", "000.....", "00......"});
  const LevelLayout mirror = Art({"....0000", "....000.", "......00"});  // odd rows mirror in seven cells
  const LevelLayout other = Art({"0.0.0.0.", "0.0.0.0."});
  const LevelLayout block = Art({"00000000", "0000000.", "00000000"});
  // Flipped, the second row's columns 0 to 2 land on 6 to 4, so the wedge covers the mirror cell
  // for cell.
  EXPECT_GE(LevelCurve::Overlap(wedge, mirror), 0.85);
  EXPECT_LT(LevelCurve::Overlap(wedge, other), 0.85);
  // The mirror stands third, so the message must name a pair that is not adjacent, counted from 1.
  EXPECT_TRUE(Names(LevelCurve::CheckVariety({wedge, other, mirror}), "levels 1 and 3 share"));
  EXPECT_TRUE(LevelCurve::IsBlock(block));
  EXPECT_FALSE(LevelCurve::IsBlock(wedge));
  EXPECT_TRUE(LevelCurve::HangsWithGaps(wedge));
  EXPECT_FALSE(LevelCurve::HangsWithGaps(block));
  CurveRules rules;
  // Lowered to one so that two blocks already break the limit; they also leave just one level of
  // three with gaps.
  rules.mostBlocks = 1;
  EXPECT_TRUE(Names(LevelCurve::CheckVariety({block, block, other}, rules), "2 levels are full blocks"));
  EXPECT_TRUE(Names(LevelCurve::CheckVariety({block, block, other}, rules), "only 1 of 3 levels have gaps"));
}

}  // namespace
