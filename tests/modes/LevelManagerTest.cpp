// The puzzle's own rules: the level it plays, the unlocks, the next level, a designer's file
// and the stars. What it shares with survival is in ModeRulesTest.cpp.
#include <string>

#include "ModeFixture.h"
#include "levels/BoardLayout.h"
#include "levels/LevelNames.h"
#include "services/Prefs.h"

using namespace eng;
using namespace bubble;

class LevelManagerTest : public ModeSceneTest {
 protected:
  // The puzzle scene with its rules started on level `level`, the board moving down after `n` moves.
  void StartPuzzle(int32_t level, int32_t n) { StartMode(Mode::Puzzle, n, level); }
};

TEST_F(LevelManagerTest, StartPlaysTheChosenLevelWithTheSettingsCount) {
  StartPuzzle(3, 7);
  EXPECT_EQ(puzzleRules->shiftBubblesDownAfterMoves, 7);
  EXPECT_EQ(puzzleRules->movesCounter, 0);
  const auto level3 = loader->LoadLevel(3, false);
  ASSERT_TRUE(level3);
  EXPECT_EQ(board->GetBubbleTypes(), *level3);
}

TEST_F(LevelManagerTest, WinningUnlocksTheNextLevelAndItsButtonStartsIt) {
  StartPuzzle(3, 6);
  ASSERT_GT(loader->TotalLevels(), 4);
  ASSERT_FALSE(Prefs::Instance()->IsLevelUnlocked(4));
  board->BubblesFinished();
  EXPECT_TRUE(Prefs::Instance()->IsLevelUnlocked(4));
  EXPECT_EQ(hud->gameWinUI.get(), puzzleWin);
  EXPECT_EQ(puzzleWin->nextLevelBtn->onClick.listenerCount(), 1u);
  EXPECT_EQ(SceneAfterClick(puzzleWin->nextLevelBtn.get()), "LevelBased");
  EXPECT_EQ(loader->levelToStart, 4);
}

TEST_F(LevelManagerTest, TheLastLevelUnlocksNothingAndLeadsToTheLevelSelection) {
  const int32_t last = loader->TotalLevels();
  ASSERT_GT(last, 0);
  StartPuzzle(last, 6);
  board->BubblesFinished();
  EXPECT_FALSE(Prefs::Instance()->IsLevelUnlocked(last + 1));
  EXPECT_EQ(SceneAfterClick(puzzleWin->nextLevelBtn.get()), "LevelSelection");
  EXPECT_EQ(loader->levelToStart, last);
}

TEST_F(LevelManagerTest, AnUnreadableLevelReachesTheBoardAsNothing) {
  StartPuzzle(9999, 6);
  // The board refuses none and keeps its empty grid; the rules still count the moves.
  for (const auto& row : board->GetBubbleTypes())
    for (int32_t code : row) EXPECT_EQ(code, -1);
  Move('S');
  EXPECT_EQ(puzzleRules->movesCounter, 1);
}

TEST_F(LevelManagerTest, ADesignersFileReplaysOnRestartOpensNothingAndEndsWhenALevelIsChosen) {
  LevelLayout file(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  file[0] = {2, 2, 2, -1, -1, -1, -1, -1};
  loader->playFileLayout = file;
  StartPuzzle(3, 6);
  EXPECT_EQ(board->GetBubbleTypes(), file);
  board->BubblesFinished();
  EXPECT_FALSE(Prefs::Instance()->IsLevelUnlocked(4));
  EXPECT_FALSE(puzzleWin->nextLevelBtn->gameObject()->activeSelf());  // no next level after a file
  EXPECT_EQ(SceneAfterClick(puzzleWin->restartBtn.get()), "LevelBased");
  ASSERT_TRUE(loader->IsPlayingFile());
  StartPuzzle(3, 6);  // the reloaded scene
  EXPECT_EQ(board->GetBubbleTypes(), file);

  loader->StartLevelsGame(3);
  Frames(1);  // the scene change
  EXPECT_FALSE(loader->IsPlayingFile());
  StartPuzzle(3, 6);
  EXPECT_EQ(board->GetBubbleTypes(), *loader->LoadLevel(3, false));
}

TEST_F(LevelManagerTest, ARunThatTriesAFileStoresNoUnlockAndNoBestScore) {
  Prefs* prefs = Prefs::Instance();
  Prefs::SetProgressStored(false);
  prefs->SetLevelUnlockStatus(5, true);
  prefs->SetBestScore(900);
  prefs->SetIsSoundOn(false);
  Prefs::SetProgressStored(true);
  EXPECT_FALSE(prefs->IsLevelUnlocked(5));
  EXPECT_EQ(prefs->BestScore(), 0);
  EXPECT_FALSE(prefs->IsSoundOn());  // the switches are the player's, in any run
}

// The win panel fills the stars the clear earned: fewer shots, more stars.
class WinStars : public LevelManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WinStars, AClearInFewerShotsFillsMoreStarsAndTheScoreIsShown) {
  const LevelTableRow row = LevelNames::Row(1);
  ASSERT_TRUE(row.HasThresholds());
  const bool quick = GetParam();
  const int shots = quick ? 1 : row.twoStarShots + 1;
  ASSERT_LE(shots, 10) << "the misses below fit in two columns";
  StartPuzzle(1, 100);
  GameObject* root = GameObject::Create("WinRoot");
  root->SetActive(false);
  puzzleWin->ui = root;
  puzzleWin->scoreTxt = GameObject::Create("WinScore")->AddComponent<UIText>();
  for (int k = 0; k < 3; ++k) puzzleWin->starFills.emplace_back(GameObject::Create("StarFill"));
  for (int k = 0; k < shots; ++k) {
    // Alternating colours down the side columns: every shot a miss, none on the losing line.
    Bubble* shot = board->playerBubble.get();
    board->SetBubbleType(shot, k % 2);
    shot->transform().SetPosition(board->GetBubblePosition(5 + k % 5, k < 5 ? 0 : 7));
    board->SnapBubble(shot);
  }
  ASSERT_EQ(board->TotalMovesCount(), shots);
  board->SetScore(1230);
  board->BubblesFinished();
  EXPECT_EQ(puzzleWin->scoreTxt->text, "Score: 1230");
  Frames(30);
  EXPECT_EQ(puzzleWin->StarsShown(), 0) << "the stars wait for the panel";
  root->SetActive(true);
  Frames(120);
  EXPECT_EQ(puzzleWin->StarsShown(), quick ? 3 : 1);
  int filled = 0;
  for (const auto& f : puzzleWin->starFills) filled += f->activeSelf();
  EXPECT_EQ(filled, puzzleWin->StarsShown());
}

INSTANTIATE_TEST_SUITE_P(Shots, WinStars, ::testing::Bool());
