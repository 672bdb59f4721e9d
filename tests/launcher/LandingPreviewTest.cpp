// The landing preview shows the cell the shot then takes: on crafted boards, over a table of
// angles with bank shots off both walls and shots that run down the side of a taken column
// into the bottom row, the previewed cell and the shot's cell are the same every time.
#include <optional>
#include <string>

#include "launcher/LandingPreview.h"
#include "platform/app/Dump.h"
#include "platform/render/SpriteLoader.h"
#include "support/CraftedBoards.h"
#include "support/LauncherFixture.h"

using namespace eng;
using namespace bubble;

namespace {
constexpr int kShotType = 5;  // a colour the boards lack: no shot ever bursts
using crafted::Board;
using crafted::Boards;
using crafted::Crafted;
}  // namespace

class LandingPreviewTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    preview = aim->landingPreview.get();
    Frames(1);
  }
  void Key(InputEvent::Type type, eng::Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    backend->Inject(e);
  }
  // Aims with the keys' path (the guide and the ghost shown every frame), reads the preview.
  std::optional<Index2D> Preview(float angle) {
    launcher->transform().SetRotation(angle);
    launcher->aimSource = PlayerController::AimSource::Steer;
    Frames(1);
    return preview->shownCell();
  }
  // Fires with Space; the cell that took the shot, or none when it was lost.
  std::optional<Index2D> Fire() {
    std::vector<std::vector<bool>> wasEmpty(board->numberOfRows, std::vector<bool>(board->numberOfColumns));
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j) wasEmpty[i][j] = board->GetBubbleAt(i, j)->BubbleType() < 0;
    const int lostBefore = board->UnsuccessfulMovesCount();
    const int movesBefore = board->TotalMovesCount();
    Key(InputEvent::Type::KeyDown, eng::Key::Space);
    Frames(1);
    EXPECT_FALSE(preview->ghost->activeSelf()) << "the ghost goes with the guide";
    Key(InputEvent::Type::KeyUp, eng::Key::Space);
    for (int k = 0; k < 240 && board->playerBubble->IsMoving; ++k) Frames(1);
    std::optional<Index2D> took;
    // The cell that filled: a shot into the bottom row ends the game, which later clears the board.
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j)
        if (wasEmpty[i][j] && board->GetBubbleAt(i, j)->BubbleType() >= 0) {
          Index2D c;
          c.i = i;
          c.j = j;
          took = c;
        }
    if (!took) {
      EXPECT_EQ(board->UnsuccessfulMovesCount(), lostBefore + 1) << "neither placed nor lost";
    }
    EXPECT_EQ(board->TotalMovesCount(), movesBefore + (took ? 1 : 0));
    // The reload (or the lost game's clearing) ends before the next board is laid out.
    for (int k = 0; k < 240 && !board->CanShootBubble() && !board->IsGameOver(); ++k) Frames(1);
    if (board->IsGameOver()) Frames(150);
    return took;
  }
  LandingPreview* preview = nullptr;
};

TEST_F(LandingPreviewTest, ThePreviewedCellIsTheCellTheShotTakesAtEveryAngle) {
  int banked = 0;
  for (const Crafted& crafted : Boards()) {
    for (float angle = -69.5f; angle <= 69.5f; angle += 2.5f) {
      SCOPED_TRACE(std::string(crafted.name) + " at " + std::to_string(angle));
      ASSERT_TRUE(board->CreateLevel(crafted.layout));
      Frames(1);
      ASSERT_TRUE(board->CanShootBubble());
      board->SetBubbleType(board->playerBubble.get(), kShotType);
      const std::optional<Index2D> want = Preview(angle);
      const std::vector<Vec2> path =
          board->TraceShot(board->playerBubble->transform().position(), launcher->transform().up());
      banked += path.size() > 2;
      if (want) {
        ASSERT_TRUE(aim->landingPreview->ghost->activeSelf());
        EXPECT_EQ(aim->landingPreview->ghost->transform().position(), board->GetBubblePosition(want->i, want->j));
      } else {
        EXPECT_FALSE(aim->landingPreview->ghost->activeSelf());
      }
      const std::optional<Index2D> got = Fire();
      ASSERT_EQ(got.has_value(), want.has_value());
      if (got) {
        EXPECT_EQ(got->i, want->i);
        EXPECT_EQ(got->j, want->j);
      }
    }
  }
  // The table holds what it claims.
  EXPECT_GT(banked, 10);
}

TEST_F(LandingPreviewTest, TheGhostShowsTheReadyBubbleFaintlyAndTheDumpNamesItsCell) {
  ASSERT_TRUE(board->CreateLevel(Board({"01230123"})));
  Frames(1);
  const std::optional<Index2D> cell = Preview(0);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->i, 1);
  auto* r = preview->ghost->GetComponent<SpriteRenderer>();
  EXPECT_EQ(r->sprite, board->PlayerBubbleSprite());
  EXPECT_LT(r->color.a, 0.6f);
  std::string json = Dump::Build();
  EXPECT_NE(json.find("\"landing\":[1," + std::to_string(cell->j) + "]"), std::string::npos) << json;

  aim->ClearAimSegments();
  launcher->aimSource = PlayerController::AimSource::None;
  Frames(1);
  EXPECT_FALSE(preview->ghost->activeSelf());
  json = Dump::Build();
  EXPECT_NE(json.find("\"landing\":null"), std::string::npos);
}
