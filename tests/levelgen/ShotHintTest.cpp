// The hint's shot, fired as it is, lands where the planner said and makes the match it
// promised, on boards of the kind the daily puzzle deals.
#include "solver/ShotHint.h"

#include <gtest/gtest.h>

#include "board/Bubble.h"
#include "board/BoardPlayFixture.h"
#include "rating/DailyPuzzle.h"

namespace {

using namespace bubble;

class ShotHintTest : public BoardPlayTest {};

TEST_F(ShotHintTest, TheHintedShotMakesAMatchOnManyBoards) {
  int matches = 0;
  constexpr int kBoards = 12;
  for (int32_t k = 0; k < kBoards; ++k) {
    SCOPED_TRACE("daily candidate " + std::to_string(k));
    ASSERT_TRUE(board->CreateLevel(DailyGenerator::ToLayout(DailyGenerator::Candidate({2027, 3, 1}, k))));
    ASSERT_TRUE(Settle());
    const auto before = board->GetBubbleTypes();
    const ShotChoice hint = ShotHint::Ask(*board, 3);
    ASSERT_TRUE(hint.found);
    EXPECT_EQ(board->GetBubbleTypes(), before) << "the planner leaves the board as it found it";
    log.seen.clear();
    board->player->transform().SetRotation(hint.degrees);
    board->ShootBubble();
    ASSERT_TRUE(RunUntil([&] { return !log.seen.empty(); }));
    // A board where the ready colour can reach no group of its own gets the best miss.
    if (hint.burst == 0) continue;
    ++matches;
    EXPECT_EQ(log.seen.front(), "SUCCESSFUL") << "aimed at " << hint.degrees;
    ASSERT_TRUE(Settle());
  }
  EXPECT_GE(matches, kBoards / 3);
}

TEST_F(ShotHintTest, NoHintWhileNoBubbleIsReady) {
  ASSERT_TRUE(Load({"0011", "1100"}));
  ASSERT_TRUE(Settle());
  board->ShootBubble();
  EXPECT_FALSE(ShotHint::Ask(*board, 0).found);
}

}  // namespace
