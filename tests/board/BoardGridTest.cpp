#include "board/BubbleShooterBase.h"

#include <cmath>

#include "content/BoardTemplates.h"
#include "levels/BoardLayout.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

class BoardGridTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    board = BuildBoardScene();
  }
  // Unit cells make halves exact: the rounding rule is then what decides.
  void UnitGeometry() {
    board->bubbleWidth = 1;
    board->rowHeight = 1;
    board->firstBubblePosition = {0, 0};
  }
  static std::vector<std::pair<int, int>> Cells(const std::vector<Bubble*>& bs) {
    std::vector<std::pair<int, int>> out;
    for (Bubble* b : bs) out.emplace_back(b->IndexI, b->IndexJ);
    return out;
  }
  BubbleShooterBase* board = nullptr;
};

TEST_F(BoardGridTest, SetUpMeasuresThePiecesAndBuildsEveryCellAtItsPlace) {
  EXPECT_NEAR(board->bubbleWidth, kBubbleWorldSize, 1e-5f);
  EXPECT_NEAR(board->bubbleHeight, kBubbleWorldSize, 1e-5f);
  EXPECT_NEAR(board->leftBoundaryWidth, boardscene::kWallThickness, 1e-6f);
  EXPECT_NEAR(board->topBoundaryHeight, boardscene::kWallThickness, 1e-6f);
  EXPECT_EQ(board->initialRows, kBoardRows);
  ASSERT_EQ(board->Bubbles().size(), static_cast<size_t>(kBoardRows));
  for (int i = 0; i < kBoardRows; ++i)
    for (int j = 0; j < kBoardColumns; ++j) {
      Bubble* b = board->GetBubbleAt(i, j);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->IndexI, i);
      EXPECT_EQ(b->IndexJ, j);
      EXPECT_EQ(b->transform().position(), board->GetBubblePosition(i, j));
      EXPECT_FALSE(b->gameObject()->activeSelf());  // the template's type is -1
    }
  ASSERT_TRUE(board->playerBubble && board->nextBubble && board->objectShaker);
  EXPECT_EQ(board->playerBubble->transform().position(), board->playerBubbleSpawnPoint->transform().position());
  EXPECT_EQ(board->bubbleBurstFXGradients.size(), 6u);
  // The grid fits between the walls: the shifted rows' last bubble touches the right wall.
  float rightEdge = board->GetBubblePosition(1, kBoardColumns - 1).x + board->bubbleWidth * 0.5f;
  EXPECT_NEAR(rightEdge, -boardscene::kGridLeft, 1e-4f);
  EXPECT_LE(-boardscene::kGridLeft + boardscene::kWallThickness, 2.8125f + boardscene::kWallThickness);
}

TEST_F(BoardGridTest, RowParityShiftsOddRowsAndFlipsWithRowOffset) {
  UnitGeometry();
  EXPECT_EQ(board->GetBubblePosition(1, 0), (Vec2{0.5f, -1}));
  EXPECT_EQ(board->GetBubblePosition(0, 0), (Vec2{0, 0}));
  board->rowOffset = 1;
  EXPECT_EQ(board->GetBubblePosition(0, 0), (Vec2{0.5f, 0}));
  EXPECT_EQ(board->GetBubblePosition(1, 2), (Vec2{2, -1}));
}

TEST_F(BoardGridTest, PositionToCellRoundsHalvesToEvenUsesTheAbsoluteRowDistanceAndIsNotClamped) {
  UnitGeometry();
  struct Case {
    Vec2 p;
    int i, j;
  } cases[] = {
      {{2.5f, 0}, 0, 2},     {{3.5f, 0}, 0, 4},     // columns: halves go to even
      {{0, -2.5f}, 2, 0},    {{0, -3.5f}, 4, 0},    // rows too (row 4 has parity 0)
      {{0, 0.5f}, 0, 0},     {{0, 1.5f}, 2, 0},     // above row 0: the row as far below
      {{-1, 0}, 0, -1},      {{9, -20}, 20, 9},     // outside the grid: returned as it is
      {{1.0f, -1}, 1, 0},    {{1.6f, -1}, 1, 1},    // a parity-1 row is shifted by half
  };
  for (const Case& c : cases) {
    Index2D idx = board->GetBubbleIndex(c.p);
    EXPECT_EQ(idx.i, c.i) << c.p.x << "," << c.p.y;
    EXPECT_EQ(idx.j, c.j) << c.p.x << "," << c.p.y;
  }
  // A zero row height or a point at infinity gives a far-off index, never a crash.
  board->rowHeight = 0;
  Index2D far = board->GetBubbleIndex({0, -1});
  EXPECT_GE(far.i, kBoardRows);
  board->rowHeight = 1;
  far = board->GetBubbleIndex({NAN, INFINITY});
  EXPECT_TRUE(far.i >= kBoardRows || far.i < 0);
}

TEST_F(BoardGridTest, NeighboursFollowTheTableOrderAndStayInsideTheGrid) {
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Cells(board->GetNeighbors(board->GetBubbleAt(0, 0))), (V{{0, 1}, {1, 0}}));
  const int last = kBoardColumns - 1;
  // Row 1 is shifted right: in the last column only its own column is reached above and below.
  EXPECT_EQ(Cells(board->GetNeighbors(board->GetBubbleAt(1, last))), (V{{2, last}, {1, last - 1}, {0, last}}));
  EXPECT_EQ(Cells(board->GetNeighbors(board->GetBubbleAt(2, 3))), (V{{2, 4}, {3, 3}, {3, 2}, {2, 2}, {1, 2}, {1, 3}}));
  board->rowOffset = 1;
  EXPECT_EQ(Cells(board->GetNeighbors(board->GetBubbleAt(2, 3))), (V{{2, 4}, {3, 4}, {3, 3}, {2, 2}, {1, 3}, {1, 4}}));
}

TEST_F(BoardGridTest, ShrunkBoardIgnoresRowsBeyondTheActiveOnes) {
  Bubble* lastRow = board->GetBubbleAt(kBoardRows - 1, 0);
  Vec2 before = lastRow->transform().position();
  board->numberOfRows = kBoardRows - 1;
  EXPECT_EQ(board->GetBubbleAt(kBoardRows - 1, 0), nullptr);
  EXPECT_EQ(board->GetBubbleAt(-1, 0), nullptr);
  EXPECT_EQ(board->GetBubbleAt(0, kBoardColumns), nullptr);
  EXPECT_EQ(board->GetNeighbors(board->GetBubbleAt(kBoardRows - 2, 0)).size(), 2u);  // nothing below
  board->firstBubblePosition.y -= board->rowHeight;
  board->UpdateBubblePositions();
  EXPECT_EQ(lastRow->transform().position(), before);
  EXPECT_EQ(board->GetBubbleAt(0, 0)->transform().position(), board->GetBubblePosition(0, 0));
}
