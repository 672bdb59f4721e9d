#include <algorithm>
#include <set>

#include "board/BoardPlayFixture.h"
#include "versus/VersusAttack.h"

using namespace bubble;
using boardtest::Level;

TEST(VersusAttackRules, FallsBeyondTwoAndBigBurstsSend) {
  struct Case {
    int burst, fallen, sent;
  };
  const Case cases[] = {{3, 0, 0}, {3, 2, 0}, {3, 3, 1}, {4, 7, 5}, {5, 0, 0}, {6, 0, 1}, {9, 4, 3}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(versus::BubblesSent(c.burst, c.fallen), c.sent) << c.burst << " burst, " << c.fallen << " fell";
}

class VersusAttackTest : public BoardPlayTest {
 protected:
  // Every bubble on the board still hangs from the top row.
  bool NothingFloats() { return board->FindFloatingClusters().empty(); }
  std::set<int> Colours() {
    std::set<int> out;
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j)
        if (Type(i, j) >= 0) out.insert(Type(i, j));
    return out;
  }
  versus::AttackDice dice{42};
};

TEST_F(VersusAttackTest, IncomingBubblesTakeTheLowestCellsThatHangOnAndSpreadAlongThem) {
  // A column hanging down on the left: the lowest free cells next to bubbles are beside and
  // under its tip, not under the short top row.
  ASSERT_TRUE(Load({"12121212", "1.......", "2.......", "1......."}));
  const auto cells = versus::FreeCellsNextToBubbles(*board);
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front().i, 4);  // under the tip (row 4), the lowest first
  for (size_t k = 1; k < cells.size(); ++k) EXPECT_GE(cells[k - 1].i, cells[k].i);

  EXPECT_EQ(versus::AttachIncoming(*board, 2, dice), 2);
  EXPECT_EQ(versus::BubblesOnBoard(*board), 13);
  EXPECT_TRUE(NothingFloats());
  // Both went into row 4 (the two cells under the tip), rather than one under the other.
  EXPECT_GE(Type(4, 0), 1);
  EXPECT_GE(Type(4, 1), 1);
  EXPECT_EQ(Colours(), (std::set<int>{1, 2}));  // only colours already on the board
}

TEST_F(VersusAttackTest, ManyIncomingSpreadUnderTheBoardAndNeverFloat) {
  ASSERT_TRUE(Load({"3.....4.", "......5."}));
  EXPECT_EQ(versus::AttachIncoming(*board, 20, dice), 20);
  // No chain: nothing lower than four rows below the old bubbles.
  for (int i = 6; i < board->numberOfRows; ++i)
    for (int j = 0; j < board->numberOfColumns; ++j) EXPECT_LT(Type(i, j), 0) << i << "," << j;
  EXPECT_EQ(versus::BubblesOnBoard(*board), 23);
  EXPECT_TRUE(NothingFloats());
  EXPECT_EQ(Colours(), (std::set<int>{3, 4, 5}));
}

TEST_F(VersusAttackTest, AnEmptyBoardOrAFullOneTakesNone) {
  ASSERT_TRUE(Load({}));
  EXPECT_EQ(versus::AttachIncoming(*board, 3, dice), 0);  // no colour to give them
  std::vector<std::string> full(bubble::kBoardRows, "01010101");
  ASSERT_TRUE(Load(full));
  EXPECT_EQ(versus::AttachIncoming(*board, 3, dice), 0);
}
