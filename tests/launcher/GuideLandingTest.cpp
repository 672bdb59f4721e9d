// The shot lands where the guide ends: the board's flight and the guide's sweep meet bubbles
// and walls at the same exact contact.
#include <cmath>
#include <string>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "levels/BoardLayout.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

namespace {
// A ragged underside, so that many shots end near the boundary between two cells.
const char* const kRows[] = {"01230123", "1230123.", "230.12..", ".0...3..", "....1...", "........"};
constexpr int kShotType = 5;  // a colour the board lacks: no shot ever bursts

LevelLayout CraftedLevel() {
  LevelLayout out(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  for (size_t i = 0; i < std::size(kRows); ++i)
    for (size_t j = 0; j < kBoardColumns; ++j) out[i][j] = kRows[i][j] == '.' ? -1 : kRows[i][j] - '0';
  return out;
}
}  // namespace

class GuideLandingTest : public EngineTest {
 protected:
  static Index2D Cell(int i, int j) {
    Index2D c;
    c.i = i;
    c.j = j;
    return c;
  }
  void SetUp() override {
    EngineTest::SetUp();
    board = BuildBoardScene();
    // A guide that follows every bounce, so that it always ends where the shot stops.
    LauncherSceneOptions options;
    options.maxReflections = 4;
    launcher = AddLauncherToBoard(board, options);
    aim = launcher->aimController.get();
    Frames(1);
  }
  // The cell the guide's end point snaps to, by the board's own rule.
  Index2D GuideCell(float angle) {
    launcher->transform().SetRotation(angle);
    aim->ShowAim(board->bubbleWidth * 0.5f, board->PlayerBubbleSprite());
    aim->ClearAimSegments();
    Index2D at = board->GetBubbleIndex(aim->aimPoints.back());
    at.i = std::clamp(at.i, 0, board->numberOfRows - 1);
    at.j = std::clamp(at.j, 0, board->numberOfColumns - 1);
    return at;
  }
  // Fires at the angle and gives the cell the shot took.
  Index2D ShotCell(float angle) {
    launcher->transform().SetRotation(angle);
    board->SetBubbleType(board->playerBubble.get(), kShotType);
    board->ShootBubble();
    for (int k = 0; k < 240 && board->playerBubble->IsMoving; ++k) Frames(1);
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j)
        if (board->GetBubbleAt(i, j)->BubbleType() == kShotType) return Cell(i, j);
    return Cell(-1, -1);
  }
  BubbleShooterBase* board = nullptr;
  PlayerController* launcher = nullptr;
  AimController* aim = nullptr;
};

TEST_F(GuideLandingTest, TheShotTakesTheCellNearestTheGuidesEndAtEveryAngle) {
  // Straight shots, steep ones that bounce off either wall, and every few degrees between.
  int bounced = 0;
  for (float angle = -69.0f; angle <= 69.0f; angle += 1.5f) {
    SCOPED_TRACE("angle " + std::to_string(angle));
    ASSERT_TRUE(board->CreateLevel(CraftedLevel()));
    Frames(1);
    const Index2D want = GuideCell(angle);
    bounced += aim->aimPoints.size() > 2;
    ASSERT_EQ(board->GetBubbleAt(want.i, want.j)->BubbleType(), -1);
    // The board's own trace of the shot (for previews and players that plan) ends there too.
    const std::vector<Vec2> path = board->TraceShot(launcher->transform().position(), launcher->transform().up());
    ASSERT_EQ(path.size(), aim->aimPoints.size());
    EXPECT_LT(Vec2::Distance(path.back(), aim->aimPoints.back()), 1e-4f);
    const Index2D got = ShotCell(angle);
    EXPECT_EQ(got.i, want.i);
    EXPECT_EQ(got.j, want.j);
  }
  EXPECT_GT(bounced, 10);  // the table holds wall bounces to both sides
}
