// Whole games played the way the launcher plays them: turn the launcher, ShootBubble, let
// the frames run.
#include "board/BoardPlayFixture.h"

using namespace eng;
using namespace bubble;
using boardtest::Level;

namespace {

// The puzzle mode's answer to a miss, reduced to its core: the board moves down a row.
struct ShiftOnMiss {
  BubbleShooterBase* board;
  void OnMoveMade(MoveType m) {
    if (m == MoveType::UNSUCCESSFUL) board->ShiftBubblesDown();
  }
};

}  // namespace

class BoardScriptedGameTest : public BoardPlayTest {
 protected:
  // Waits for the launcher to be ready, fires at the angle and lets the shot land.
  bool Shoot(float angle) {
    if (!RunUntil([this] { return board->CanShootBubble(); }, 300)) return false;
    board->player->transform().SetRotation(angle);
    board->ShootBubble();
    return RunUntil([this] { return !board->playerBubble->IsMoving; }, 300);
  }
};

TEST_F(BoardScriptedGameTest, TwoShotsClearAOneColourLevel) {
  ASSERT_TRUE(Load({"...0...."}));
  ASSERT_TRUE(Shoot(0));  // meets (0,3) and hangs below it: a pair only
  EXPECT_EQ(Type(1, 3), 0);
  EXPECT_EQ(log.seen, std::vector<std::string>{"UNSUCCESSFUL"});
  ASSERT_TRUE(Shoot(0));  // meets the pair: three in a chain
  EXPECT_EQ(log.seen, (std::vector<std::string>{"UNSUCCESSFUL", "SUCCESSFUL"}));
  ASSERT_TRUE(RunUntil([this] { return log.Count("BubblesFinished") > 0; }));
  EXPECT_EQ(log.seen, (std::vector<std::string>{"UNSUCCESSFUL", "SUCCESSFUL", "BubblesFinished"}));
  EXPECT_EQ(board->Score(), 30);
  EXPECT_EQ(board->GetBubbleTypes(), Level({}));
  EXPECT_EQ(board->TotalMovesCount(), 2);
  EXPECT_EQ(board->UnsuccessfulMovesCount(), 1);
  Frames(120);
  EXPECT_FALSE(board->CanShootBubble());  // a won board takes no more shots
  EXPECT_EQ(log.seen.size(), 3u);
}

TEST_F(BoardScriptedGameTest, MissesMoveTheBoardDownUntilTheGameIsLost) {
  // Two colours far apart; shots alternate between the walls so that no three ever meet.
  ASSERT_TRUE(Load({"0......1", "0......1", "0......1", "0......1", "0......1", "0......1", "0......1"}));
  ShiftOnMiss mode{board};
  board->MoveMade.Add(&mode, &ShiftOnMiss::OnMoveMade);
  int shots = 0;
  while (!board->IsGameOver() && shots < 20) {
    ASSERT_TRUE(Shoot(shots % 2 == 0 ? 5.0f : -5.0f));
    ++shots;
  }
  ASSERT_TRUE(board->IsGameOver());
  EXPECT_EQ(log.Count("GameOver"), 1);
  EXPECT_EQ(log.seen.back(), "GameOver");
  const int misses = log.Count("UNSUCCESSFUL");
  EXPECT_EQ(board->numberOfRows, kBoardRows - misses);
  EXPECT_EQ(board->TotalMovesCount(), shots);
  // Nothing more happens: no reload, and every bubble falls off within the timeline.
  Frames(180);
  EXPECT_FALSE(board->CanShootBubble());
  EXPECT_EQ(log.Count("GameOver"), 1);
  for (const auto& row : board->GetBubbleTypes())
    for (int32_t c : row) EXPECT_EQ(c, -1);
}
