// The shot planner on the real board: it finds bank shots, it predicts the cell the real
// flight takes, and it leaves the board as it found it.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardPlayFixture.h"
#include "launcher/AutoPlayer.h"
#include "solver/ShotPlanner.h"

namespace {

using bubble::ShotChoice;
using bubble::ShotPlanner;

class ShotPlannerTest : public BoardPlayTest {
 protected:
  bubble::PlannerContext Context() const {
    bubble::PlannerContext ctx;
    ctx.launcher = board->playerBubble->transform().position();
    return ctx;
  }
  // Flies the shot for real at this angle and lets it play out.
  void Fire(float degrees) {
    board->player->transform().SetRotation(degrees);
    board->ShootBubble();
    ASSERT_TRUE(RunUntil([&] { return !board->playerBubble->IsMoving; }));
    Settle();
  }
  // Would a shot of this colour that takes this cell burst a group?
  bool Bursts(const bubble::Index2D& cell, int colour) {
    bubble::Bubble* c = board->GetBubbleAt(cell.i, cell.j);
    const int before = c->BubbleType();
    board->SetBubbleType(c, colour);
    const size_t n = board->FindCluster(cell.i, cell.j, true, true, false).size();
    board->SetBubbleType(c, before);
    return n >= 3;
  }
};

// Two bubbles of colour 0 hang from the top, and a shield floats straight below them: no
// straight shot reaches a cell next to them, only one off a side wall does.
const std::vector<std::string> kBehindTheShield = {
    "...00...",
    "........",
    "........",
    "..111...",
};

TEST_F(ShotPlannerTest, TheOnlyMatchBehindAWallIsTakenWithABankShot) {
  ASSERT_TRUE(Load(kBehindTheShield));
  board->SetBubbleType(board->playerBubble.get(), 0);
  const eng::Vec2 from = board->playerBubble->transform().position();
  // The layout is what it says: every straight shot misses the pair.
  for (float a = -69.0f; a <= 69.0f; a += 0.25f) {
    const std::vector<eng::Vec2> path = board->TraceShot(from, eng::Vec2{0, 1}.Rotated(a));
    ASSERT_GE(path.size(), 2u);
    bubble::Index2D cell;
    if (path.size() == 2 && board->ChooseSnapCell(path.back(), cell)) {
      EXPECT_FALSE(Bursts(cell, 0)) << "a straight shot at " << a;
    }
  }

  float degrees = 0;
  ASSERT_TRUE(bubble::AutoPlayer::ChooseShot(*board, from, 69.0f, degrees));
  const ShotChoice choice = ShotPlanner::Choose(*board, Context());
  EXPECT_GE(choice.bounces, 1);
  EXPECT_GE(choice.burst, 3);
  EXPECT_FLOAT_EQ(choice.degrees, degrees);

  Fire(degrees);
  EXPECT_EQ(Type(0, 3), -1);
  EXPECT_EQ(Type(0, 4), -1);
  EXPECT_EQ(log.Count("SUCCESSFUL"), 1);
}

TEST_F(ShotPlannerTest, ThePlannerLeavesTheBoardAsItFoundIt) {
  ASSERT_TRUE(Load({"00112233", "0112233.", "22330011", "2330011.", "1100.233", "..0.2..."}));
  const bubble::LevelLayout before = board->GetBubbleTypes();
  const int shot = board->playerBubble->BubbleType(), next = board->nextBubble->BubbleType();
  const ShotChoice choice = ShotPlanner::Choose(*board, Context());
  EXPECT_TRUE(choice.found);
  EXPECT_EQ(board->GetBubbleTypes(), before);
  EXPECT_EQ(board->playerBubble->BubbleType(), shot);
  EXPECT_EQ(board->nextBubble->BubbleType(), next);
  for (int i = 0; i < board->numberOfRows; ++i)
    for (int j = 0; j < board->numberOfColumns; ++j) {
      const bubble::Bubble* b = board->GetBubbleAt(i, j);
      EXPECT_EQ(b->gameObject()->activeSelf(), b->BubbleType() >= 0) << i << "," << j;
    }
}

// The planner's trace is where the real flight goes: straight, off either wall, grazing.
TEST_F(ShotPlannerTest, TheRealFlightTakesThePredictedCell) {
  const std::vector<std::string> layout = {"01201201", "1201201.", "..0120..", "...12..."};
  const eng::Vec2 from = board->playerBubble->transform().position();
  for (float a : {0.0f, 7.3f, -12.9f, 24.0f, -31.5f, 38.2f, -47.0f, 55.5f, -61.1f, 68.0f}) {
    ASSERT_TRUE(Load(layout));
    const std::vector<eng::Vec2> path = board->TraceShot(from, eng::Vec2{0, 1}.Rotated(a));
    ASSERT_GE(path.size(), 2u);
    bubble::Index2D cell;
    ASSERT_TRUE(board->ChooseSnapCell(path.back(), cell));
    const int colour = board->playerBubble->BubbleType();
    const bool bursts = Bursts(cell, colour);
    board->player->transform().SetRotation(a);
    board->ShootBubble();
    ASSERT_TRUE(RunUntil([&] { return !board->playerBubble->IsMoving; }));
    if (!bursts) {
      EXPECT_EQ(Type(cell.i, cell.j), colour) << "angle " << a;
    } else {
      EXPECT_EQ(log.Count("SUCCESSFUL"), 1) << "angle " << a;
    }
    Settle();
    log.seen.clear();
  }
}

}  // namespace
