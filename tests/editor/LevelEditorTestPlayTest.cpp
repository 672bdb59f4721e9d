// Test play and the way back: whatever the test game was doing when the designer pressed
// Stop Test (a shot in flight, a group bursting, bubbles falling, the game-over timeline, the
// warning shake), the layout comes back exactly and a save writes exactly that.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "levels/LevelLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"

using namespace eng;
using namespace bubble;

namespace {

// Rows given as text, one character a cell: a digit is a colour, anything else empty.
LevelLayout Rows(std::initializer_list<const char*> rows) {
  LevelLayout l(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  size_t i = 0;
  for (const char* row : rows) {
    for (size_t j = 0; row[j] && j < static_cast<size_t>(kBoardColumns); ++j)
      if (row[j] >= '0' && row[j] <= '9') l[i][j] = row[j] - '0';
    ++i;
  }
  return l;
}

// Rows 0-10 full: a shot from below settles on the losing line and ends the game.
LevelLayout FullAboveTheLosingLine() {
  LevelLayout l = Rows({});
  for (int i = 0; i < kBoardRows - 1; ++i)
    for (int j = 0; j < kBoardColumns; ++j) l[static_cast<size_t>(i)][static_cast<size_t>(j)] = (i + j) % 2;
  return l;
}

int Played(const std::string& clip) {
  const auto& p = Audio::device().played();
  return static_cast<int>(std::count(p.begin(), p.end(), clip));
}

}  // namespace

class EditorTestPlayTest : public EditorTest {
 protected:
  // Lays the layout out, starts test play and fires straight up.
  void TestAndFire(const LevelLayout& layout) {
    ASSERT_TRUE(board->CreateLevel(layout));
    holderRest = board->bubblesHolder->transform().position();
    ASSERT_TRUE(editor->TestLevel());
    ASSERT_TRUE(board->CanShootBubble());
    board->ShootBubble();
  }
  // Frames until the shot has landed (it counts a move) or a second has gone.
  void UntilLanded() {
    for (int k = 0; k < 60 && board->TotalMovesCount() == 0; ++k) Frames(1);
    ASSERT_EQ(board->TotalMovesCount(), 1) << "the shot landed";
  }

  // Everything of the test game is gone: the cells, the counters, the pieces, the launcher.
  void ExpectLayoutBackAndStill(const LevelLayout& layout, const std::string& what) {
    EXPECT_EQ(board->GetBubbleTypes(), layout) << what;
    EXPECT_EQ(board->TotalMovesCount(), 0) << what;
    EXPECT_FALSE(board->IsGameOver()) << what;
    EXPECT_EQ(board->Score(), 0) << what;
    EXPECT_TRUE(board->editMode) << what;
    EXPECT_FALSE(board->player->activeSelf()) << what;
    EXPECT_FALSE(board->playerBubble->gameObject()->activeSelf()) << what << ": the launcher bubble stays hidden";
    EXPECT_FALSE(board->nextBubble->gameObject()->activeSelf()) << what << ": the next bubble stays hidden";
    EXPECT_FALSE(board->playerBubble->IsMoving) << what;
    EXPECT_EQ(board->bubblesHolder->transform().position(), holderRest) << what << ": the shake is over";
    for (int i = 0; i < board->numberOfRows; ++i)
      for (int j = 0; j < board->numberOfColumns; ++j) {
        const Bubble* b = board->GetBubbleAt(i, j);
        const std::string cell = what + " cell " + std::to_string(i) + "," + std::to_string(j);
        EXPECT_FALSE(b->IsDropping()) << cell;
        EXPECT_EQ(b->transform().position(), CellPos(i, j)) << cell;
        EXPECT_EQ(b->GetBubbleRenderer()->sortingLayerName, "Bubbles") << cell;
        if (b->BubbleType() >= 0) {
          EXPECT_EQ(b->GetBubbleRenderer()->sprite, board->bubbleSprites[static_cast<size_t>(b->BubbleType())]) << cell;
        }
      }
  }

  // Save with YES where the file exists: the file holds exactly the layout.
  void ExpectSavedAs(const LevelLayout& layout) {
    editor->SetLevelNumber(1);
    editor->SaveLevel();
    if (PopupHeading() == "OVERWRITE LEVEL?") PressPopup("PositiveBtn");
    ASSERT_EQ(PopupHeading(), "INFO") << PopupMsg();
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(files::ReadAllBytes(LevelFile(1), bytes, error)) << error;
    Image image;
    ASSERT_TRUE(DecodePng(bytes, image, error)) << error;
    auto tex = std::make_shared<Texture>(image);
    const std::optional<LevelLayout> saved = LevelLoader::Instance()->GetBubbleTypesFromTex(tex.get());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, layout);
  }

  Vec2 holderRest;
};

TEST_F(EditorTestPlayTest, StopTestDuringTheFlightKeepsTheShotOffTheRestoredLayout) {
  const LevelLayout layout = Rows({"01010101"});
  TestAndFire(layout);
  Frames(12);
  ASSERT_EQ(board->TotalMovesCount(), 0) << "still in flight";
  ASSERT_TRUE(editor->StopTestMode());
  Frames(240);
  ExpectLayoutBackAndStill(layout, "stopped in flight");
  ExpectSavedAs(layout);
}

TEST_F(EditorTestPlayTest, StopTestWhileAGroupBurstsKeepsTheRestoredBubblesAndPlaysNoWin) {
  const LevelLayout layout = Rows({"0000000."});
  TestAndFire(layout);
  UntilLanded();
  Frames(10);
  ASSERT_GT(board->GetNumberOfBubblesOfType(0), 0) << "the burst is still going";
  Log::Clear();
  const int wins = Played("win");
  ASSERT_TRUE(editor->StopTestMode());
  Frames(240);
  ExpectLayoutBackAndStill(layout, "stopped while bursting");
  EXPECT_FALSE(Log::Contains("Bubbles finished"));
  EXPECT_EQ(Played("win"), wins) << "no win in the editor";
  ExpectSavedAs(layout);
}

TEST_F(EditorTestPlayTest, StopTestDuringTheGameOverTimelineDropsNothing) {
  const LevelLayout layout = FullAboveTheLosingLine();
  struct Case {
    const char* what;
    int framesAfterTheEnd;  // the falls start 1 s after the game ends
  } cases[] = {{"before the falls", 20}, {"while the bubbles fall", 80}};
  for (const Case& c : cases) {
    TestAndFire(layout);
    UntilLanded();
    ASSERT_TRUE(board->IsGameOver()) << c.what;
    Frames(c.framesAfterTheEnd);
    const int overs = Played("game_over");
    ASSERT_TRUE(editor->StopTestMode()) << c.what;
    Frames(240);
    ExpectLayoutBackAndStill(layout, c.what);
    if (c.framesAfterTheEnd < 60) {
      EXPECT_EQ(Played("game_over"), overs) << c.what;
    }
  }
}

TEST_F(EditorTestPlayTest, StopTestDuringTheWarningShakePutsTheBoardBackInPlace) {
  const LevelLayout layout = Rows({"01010101"});
  editor->shiftBubblesDownAfterMoves = 2;
  TestAndFire(layout);
  UntilLanded();  // a miss: the next one moves the board down, so it shakes now
  Frames(6);
  ASSERT_NE(board->bubblesHolder->transform().position(), holderRest) << "shaking";
  ASSERT_TRUE(editor->StopTestMode());
  Frames(30);
  ExpectLayoutBackAndStill(layout, "stopped while shaking");
}

TEST_F(EditorTestPlayTest, TheLauncherStaysEmptyInEditModeAndTestPlayAgainStartsAFreshGame) {
  const LevelLayout layout = Rows({"01010101"});
  TestAndFire(layout);
  UntilLanded();
  ASSERT_TRUE(editor->StopTestMode());
  Frames(240);
  // A reload asked for in edit mode gives the hidden launcher nothing.
  board->SetNextBubbles(false);
  Frames(60);
  EXPECT_FALSE(board->playerBubble->gameObject()->activeSelf());
  EXPECT_FALSE(board->nextBubble->gameObject()->activeSelf());

  ASSERT_TRUE(editor->TestLevel());
  EXPECT_TRUE(board->CanShootBubble());
  EXPECT_TRUE(board->playerBubble->gameObject()->activeSelf());
  EXPECT_TRUE(board->nextBubble->gameObject()->activeSelf());
  board->ShootBubble();
  UntilLanded();
  Frames(120);
  EXPECT_TRUE(board->CanShootBubble()) << "the second test game reloads as usual";
}

TEST_F(EditorTestPlayTest, AWonOrLostTestGameSaysHowItEndedAndGivesTheLayoutBack) {
  const LevelLayout full = FullAboveTheLosingLine();
  struct Case {
    const char* what;
    LevelLayout layout;
    const char* outcome;
  } cases[] = {
      {"cleared", Rows({"0000000."}), "Level cleared in 1 shot."},
      {"lost", full, "Game over after 1 shot."},
  };
  UIText* label = Child(GameObject::Find("LevelEditorUI"), "TestBtn/Label")->GetComponent<UIText>();
  for (const Case& c : cases) {
    TestAndFire(c.layout);
    UntilLanded();
    Frames(30);
    EXPECT_TRUE(editor->IsTestMode()) << c.what << ": the board's own sequence plays first";
    EXPECT_EQ(Popup(), nullptr) << c.what;
    Frames(150);
    EXPECT_EQ(PopupHeading(), "INFO") << c.what;
    EXPECT_EQ(PopupMsg(), c.outcome) << c.what;
    EXPECT_TRUE(Log::Contains(c.outcome)) << c.what;
    EXPECT_FALSE(editor->IsTestMode()) << c.what;
    EXPECT_EQ(label->text, "TEST") << c.what;
    for (const auto& b : editor->availableBubbles) EXPECT_TRUE(b->gameObject()->activeSelf()) << c.what;
    Frames(120);
    ExpectLayoutBackAndStill(c.layout, c.what);
    PressPopup("PositiveBtn");
    EXPECT_EQ(Popup(), nullptr) << c.what;
  }
}
