// The monkey's rule checks against a board that has moved down: the grid keeps the row that
// left play (by design), which the monkey once took for a grid larger than the board.
#include "app/Monkey.h"
#include "board/BoardPlayFixture.h"
#include "platform/core/Engine.h"

TEST_F(BoardPlayTest, TheMonkeyPlaysOnPastAMoveDown) {
  ASSERT_TRUE(Load({"0123....", "45......"}));
  board->ShiftBubblesDown();
  board->ShiftBubblesDown();
  ASSERT_EQ(board->numberOfRows, bubble::kBoardRows - 2);
  ASSERT_FALSE(board->IsGameOver());
  bubble::Monkey monkey(*backend, 11);
  std::string fault;
  for (int frame = 1; frame <= 1200; ++frame) {
    monkey.Act(*engine);
    Frames(1);
    if (frame % 30 == 0) {
      ASSERT_TRUE(monkey.Check(*engine, fault)) << "frame " << frame << ": " << fault;
    }
  }
  // A grid that grew past its set-up would still be caught.
  board->numberOfRows = static_cast<int32_t>(board->Bubbles().size()) + 1;
  EXPECT_FALSE(monkey.Check(*engine, fault));
  EXPECT_NE(fault.find("rows for"), std::string::npos) << fault;
}
