// The shot lands where the guide ends: over a table of boards and a sweep of angles across the
// launcher's whole range (bank shots off both walls, shots that graze a bubble's edge), the
// last point of the guide lies in the cell the fired shot takes.
#include <cmath>
#include <optional>
#include <string>

#include "launcher/LandingPreview.h"
#include "support/CraftedBoards.h"
#include "support/LauncherFixture.h"

using namespace eng;
using namespace bubble;

namespace {
constexpr int kShotType = 5;  // a colour the boards lack: no shot ever bursts
constexpr float kDeg = 57.29578f;
}  // namespace

class GuideLandingTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    Frames(1);
  }
  // Every 1.25 degrees across the launcher's range, its bounds included.
  std::vector<float> SweptAngles() const {
    std::vector<float> out;
    for (float a = -launcher->maxPlayerRotation; a <= launcher->maxPlayerRotation; a += 1.25f) out.push_back(a);
    return out;
  }
  // Just inside and just outside the two tangents along which the shot's edge grazes each
  // bubble of the board as it stands, on the way out from the launcher.
  std::vector<float> GrazingAngles() const {
    const float range = launcher->maxPlayerRotation;
    std::vector<float> out;
    const Vec2 from = LandingPreview::ShotStart(*board);
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j) {
        if (board->GetBubbleAt(i, j)->BubbleType() < 0) continue;
        const Vec2 v = board->GetBubblePosition(i, j) - from;
        const float toCentre = std::atan2(-v.x, v.y) * kDeg;
        const float half = std::asin(board->bubbleWidth / v.Length()) * kDeg;
        for (float side : {-1.0f, 1.0f})
          for (float nudge : {-0.01f, 0.01f}) {
            const float a = toCentre + side * (half + nudge);
            if (std::fabs(a) <= range) out.push_back(a);
          }
      }
    return out;
  }
  // Fires at the angle; the cell that took the shot, none when it was lost.
  std::optional<Index2D> Fire(float angle) {
    launcher->transform().SetRotation(angle);
    board->SetBubbleType(board->playerBubble.get(), kShotType);
    board->ShootBubble();
    for (int k = 0; k < 240 && board->playerBubble->IsMoving; ++k) Frames(1);
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j)
        if (board->GetBubbleAt(i, j)->BubbleType() == kShotType) {
          Index2D c;
          c.i = i;
          c.j = j;
          return c;
        }
    return std::nullopt;
  }
  // Lays out the board, aims at the angle, fires, and checks that the guide's last point lies
  // in the cell the shot took. True when the shot banked off a wall.
  bool ExpectTheShotLandsAtTheGuidesEnd(const LevelLayout& layout, float angle, bool shaking) {
    EXPECT_TRUE(board->CreateLevel(layout));
    if (shaking) board->ShakeBubblesUntil([] { return true; });  // for as long as the test runs
    Frames(shaking ? 3 : 1);
    if (shaking) {
      const Bubble* corner = board->GetBubbleAt(0, 0);
      EXPECT_NE(corner->transform().position(), board->GetBubblePosition(0, 0)) << "the pictures shake";
    }
    // The game's guide shows the first bounce; a guide that follows every bounce ends where
    // the shot stops. Both are the start of the shot's own path.
    const std::vector<Vec2> path = LandingPreview::PredictPath(*board, angle);
    EXPECT_GE(path.size(), 2u);
    aim->maxReflections = 1;
    aim->ShowAimAt(*board, angle, board->ReadyBubbleSprite());
    EXPECT_EQ(aim->aimPoints, std::vector<Vec2>(path.begin(), path.begin() + std::min<size_t>(path.size(), 3)));
    aim->maxReflections = 64;
    aim->ShowAimAt(*board, angle, board->ReadyBubbleSprite());
    aim->ClearAimSegments();
    EXPECT_EQ(aim->aimPoints, path);

    Index2D end = board->GetBubbleIndex(aim->aimPoints.back());
    end.i = std::clamp(end.i, 0, board->numberOfRows - 1);
    end.j = std::clamp(end.j, 0, board->numberOfColumns - 1);
    const bool endTaken = board->GetBubbleAt(end.i, end.j)->BubbleType() >= 0;
    const std::optional<Index2D> got = Fire(angle);
    if (!endTaken) {
      EXPECT_TRUE(got);
      if (got) {
        EXPECT_EQ(got->i, end.i);
        EXPECT_EQ(got->j, end.j);
      }
    } else if (got) {
      // The guide ends against a taken cell: the shot goes down that column to its first
      // free cell.
      EXPECT_EQ(got->j, end.j);
      EXPECT_GT(got->i, end.i);
    }
    if (board->IsGameOver()) Frames(150);  // a shot into the bottom row: the game's end plays out
    return path.size() > 2;
  }
};

TEST_F(GuideLandingTest, TheGuidesLastPointIsInTheCellTheShotTakesOverBoardsAndAngles) {
  std::vector<crafted::Crafted> boards = crafted::Boards();
  boards.push_back({"empty", crafted::Board({})});
  int shots = 0, banked = 0, grazing = 0;
  for (const crafted::Crafted& crafted : boards) {
    ASSERT_TRUE(board->CreateLevel(crafted.layout));
    Frames(1);
    std::vector<float> angles = SweptAngles();
    const std::vector<float> edges = GrazingAngles();
    grazing += static_cast<int>(edges.size());
    angles.insert(angles.end(), edges.begin(), edges.end());
    for (float angle : angles) {
      SCOPED_TRACE(std::string(crafted.name) + " at " + std::to_string(angle));
      banked += ExpectTheShotLandsAtTheGuidesEnd(crafted.layout, angle, false);
      ++shots;
    }
  }
  // The table holds what it claims.
  EXPECT_GT(banked, 300);
  EXPECT_GT(grazing, 150);
  EXPECT_GT(shots, 700);
}

TEST_F(GuideLandingTest, WhileTheBoardShakesTheGuideStillEndsWhereTheShotStops) {
  // The warning shake moves the bubbles' pictures, not where they count as being: the guide
  // follows the cells, as the shot does, and not what is drawn.
  const crafted::Crafted ragged = crafted::Boards().front();
  ASSERT_TRUE(board->CreateLevel(ragged.layout));
  Frames(1);
  for (float angle : GrazingAngles()) {
    SCOPED_TRACE(std::to_string(angle));
    ExpectTheShotLandsAtTheGuidesEnd(ragged.layout, angle, true);
  }
}
