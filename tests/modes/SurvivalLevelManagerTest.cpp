// Survival's own rules: the random board, the best score and the new-best moments. What it
// shares with the puzzle is in ModeRulesTest.cpp.
#include <ostream>
#include <string>

#include "ModeFixture.h"
#include "platform/core/Log.h"
#include "services/Prefs.h"

using namespace eng;
using namespace bubble;

class SurvivalLevelManagerTest : public ModeSceneTest {
 protected:
  // The survival scene with rows x columns and new rows after `n` moves, started.
  void StartSurvival(int32_t n, int rows = 0, int columns = 0) { StartMode(Mode::Survival, n, 1, rows, columns); }
};

TEST_F(SurvivalLevelManagerTest, StartGivesTheBoardARandomLevelOfItsSize) {
  StartSurvival(5);
  EXPECT_EQ(survivalRules->addBubblesAfterMoves, 5);
  const LevelLayout level = board->GetBubbleTypes();
  ASSERT_EQ(level.size(), static_cast<size_t>(board->numberOfRows));
  EXPECT_GE(level[0][0], 0);
  EXPECT_EQ(level.back()[0], -1);
}

namespace {
struct Shape {
  int rows, columns;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.rows << " x " << s.columns; }
}  // namespace

class RandomBoard : public SurvivalLevelManagerTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(RandomBoard, TopHalfInPairsOfDifferentColoursTheRestEmpty) {
  const Shape s = GetParam();
  StartSurvival(5, s.rows, s.columns);
  const int32_t k = static_cast<int32_t>(board->bubbleSprites.size());
  ASSERT_GE(k, 2);
  for (int round = 0; round < 40; ++round) {
    const LevelLayout level = survivalRules->GetLevel();
    ASSERT_EQ(level.size(), static_cast<size_t>(s.rows));
    for (int r = 0; r < s.rows; ++r) {
      const auto& row = level[static_cast<size_t>(r)];
      ASSERT_EQ(row.size(), static_cast<size_t>(s.columns));
      for (int j = 0; j < s.columns; ++j) {
        const int32_t code = row[static_cast<size_t>(j)];
        if (r >= s.rows / 2) {
          EXPECT_EQ(code, -1) << "row " << r;
          continue;
        }
        EXPECT_TRUE(code >= 0 && code < k) << code;
        // Odd columns repeat their pair's colour; each new pair changes it.
        if (j > 0) {
          const int32_t left = row[static_cast<size_t>(j - 1)];
          EXPECT_EQ(code == left, j % 2 == 1) << "row " << r << " col " << j;
        }
      }
    }
  }
}

// 11 rows fill 5, 12 fill 6; 7 columns end each row in a single cell.
INSTANTIATE_TEST_SUITE_P(Sizes, RandomBoard, ::testing::Values(Shape{11, 8}, Shape{12, 8}, Shape{11, 7}));

TEST_F(SurvivalLevelManagerTest, OneColourFillsEveryCellWithItAndNoColourLeavesTheBoardEmpty) {
  StartSurvival(5, 11, 8);
  board->bubbleSprites.resize(1);
  for (const auto& row : survivalRules->GetLevel())
    for (size_t j = 0; j < row.size(); ++j) EXPECT_TRUE(row[j] == 0 || row[j] == -1);
  EXPECT_EQ(survivalRules->GetLevel()[4], std::vector<int32_t>(8, 0));

  board->bubbleSprites.clear();
  const LevelLayout empty = survivalRules->GetLevel();
  EXPECT_EQ(empty, LevelLayout(11, std::vector<int32_t>(8, -1)));
  EXPECT_TRUE(Log::Contains("no bubble sprites", false));
}

// Best stored before the game (-1: fresh install), the game's score, then the best stored
// after it and the two texts the panel shows.
namespace {
struct ScoreCase {
  int32_t storedBest, score, bestAfter;
  const char* scoreText;
  const char* bestText;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << "best " << c.storedBest << " score " << c.score; }
}  // namespace

class SurvivalScores : public SurvivalLevelManagerTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(SurvivalScores, TheBestIsKeptAndShownOnBothPanels) {
  const ScoreCase c = GetParam();
  for (bool won : {true, false}) {
    if (c.storedBest >= 0) Prefs::Instance()->SetBestScore(c.storedBest);
    StartSurvival(5);
    board->SetScore(c.score);
    if (won) board->BubblesFinished();
    else board->GameOver();
    EXPECT_EQ(Prefs::Instance()->BestScore(), c.bestAfter);
    UIText* scoreTxt = won ? survivalWin->scoreTxt.get() : survivalOver->scoreTxt.get();
    UIText* bestTxt = won ? survivalWin->bestScoreTxt.get() : survivalOver->bestScoreTxt.get();
    EXPECT_EQ(scoreTxt->text, c.scoreText) << (won ? "win" : "game over");
    EXPECT_EQ(bestTxt->text, c.bestText) << (won ? "win" : "game over");
    if (won) EXPECT_EQ(hud->gameWinUI.get(), survivalWin);
    else EXPECT_EQ(hud->gameOverUI.get(), survivalOver);
    Engine::Get().LoadScene("Survival");  // the next game starts from a fresh scene
    Frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SurvivalScores,
                         ::testing::Values(ScoreCase{100, 120, 120, "Score: 120", "Best: 120"},
                                           ScoreCase{100, 80, 100, "Score: 80", "Best: 100"},
                                           ScoreCase{100, 100, 100, "Score: 100", "Best: 100"},
                                           ScoreCase{-1, 30, 30, "Score: 30", "Best: 30"},
                                           ScoreCase{-1, 0, 0, "Score: 0", "Best: 0"}));

// Passing the best stored before the game is a moment, once; the game-over panel marks it.
TEST_F(SurvivalLevelManagerTest, PassingTheStoredBestShowsNewBestOnceAndThePanelMarksIt) {
  Prefs::Instance()->SetBestScore(100);
  StartSurvival(8);
  board->SetScore(100);
  Frames(2);
  EXPECT_FALSE(banner->HasShown()) << "equal is not better";
  board->SetScore(130);
  Frames(2);
  EXPECT_TRUE(banner->HasShown());
  board->SetScore(400);
  Frames(2);
  EXPECT_TRUE(banner->HasShown());
  board->GameOver();
  EXPECT_TRUE(survivalOver->newBestTxt->gameObject()->activeSelf());
  EXPECT_EQ(survivalOver->bestScoreTxt->text, "Best: 400");
}

TEST_F(SurvivalLevelManagerTest, AGameBelowTheBestShowsNoBannerAndNoMark) {
  Prefs::Instance()->SetBestScore(500);
  StartSurvival(8);
  board->SetScore(480);
  Frames(2);
  EXPECT_FALSE(banner->HasShown());
  board->GameOver();
  EXPECT_FALSE(survivalOver->newBestTxt->gameObject()->activeSelf());
}
