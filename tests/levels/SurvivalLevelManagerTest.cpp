/*
 * Drives the survival rules through a built scene: the random boards they make, the rows that come
 * in at the top, the best score and the restart buttons. StartSurvival builds board, HUD, panels
 * and rules and refills the fixture's pointers, so it has to run again after a scene change. Tests
 * then report moves to the board or end the game by hand, and read the outcome from the grid, the
 * panel texts and the stored best. A best score that a test relies on is stored before the scene
 * is started.
 */
#include "levels/SurvivalLevelManager.h"

#include <ostream>
#include <string>

#include "board/BubbleShooterBase.h"
#include "board/ObjectShaker.h"
#include "content/BoardTemplates.h"
#include "content/ServiceTemplates.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/TestTempDir.h"
#include "platform/ui/Button.h"
#include "services/Prefs.h"
#include "support/EngineFixture.h"
#include "ui/GameOverUISurvival.h"
#include "ui/GameUI.h"
#include "ui/GameWinUISurvival.h"
#include "ui/NewBestBanner.h"
#include "ui/PauseUI.h"

using namespace eng;
using namespace bubble;

class SurvivalLevelManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Set before the services are created, so that best scores go to this test's own folder and
    // not to a shared one.
    Application::SetPersistentDataPath(dir.path());
    for (const char* name : {"Survival", "MainMenu"}) engine->RegisterScene(name, [] {});
    CreateMissingServices();
  }
  // Keeps the temporary path in force until the engine has shut down.
  void TearDown() override {
    EngineTest::TearDown();
    Application::SetPersistentDataPath("");
  }
  static Button* NewButton(const char* name) { return GameObject::Create(name)->AddComponent<Button>(); }
  static UIText* NewText(const char* name) { return GameObject::Create(name)->AddComponent<UIText>(); }

  // The survival scene with rows x columns and new rows after `n` moves, started.
  void StartSurvival(int32_t n, int rows = 0, int columns = 0) {
    // Must come before the rules are created, since they take the number over into
    // addBubblesAfterMoves when they start.
    BubbleShooterSettingsManager::Instance()->SurvivalSettings().SetAddBubblesAfter(n);
    BoardSceneOptions options;
    // Both stay 0 unless a test asks for a size, and the scene builder then settles it. Such a
    // test reads the size back from the board.
    options.rows = rows;
    options.columns = columns;
    board = BuildBoardScene(options);
    Engine::Get().BeginBuild();
    // Shaker and holder are added only if the scene builder left them out; the shake is read off
    // the holder, so it must exist.
    if (!board->objectShaker) board->objectShaker = board->gameObject()->AddComponent<ObjectShaker>();
    if (!board->bubblesHolder) board->bubblesHolder = GameObject::Create("BubblesHolder");
    hud = GameObject::Create("HUD")->AddComponent<GameUI>();
    hud->scoreTxt = NewText("Score");
    hud->bubbleShooterBase = board;
    pause = GameObject::Create("PauseUI")->AddComponent<PauseUI>();
    pause->restartBtn = NewButton("PauseRestart");
    hud->pauseUI = pause;
    board->gameUI = hud;
    win = GameObject::Create("WinUI")->AddComponent<GameWinUISurvival>();
    win->restartBtn = NewButton("WinRestart");
    win->scoreTxt = NewText("WinScore");
    win->bestScoreTxt = NewText("WinBest");
    over = GameObject::Create("GameOverUI")->AddComponent<GameOverUISurvival>();
    over->retryBtn = NewButton("Retry");
    over->scoreTxt = NewText("OverScore");
    over->bestScoreTxt = NewText("OverBest");
    rules = GameObject::Create("SurvivalLevelManager")->AddComponent<SurvivalLevelManager>();
    rules->bubbleShooterBase = board;
    rules->gameWinUI = win;
    rules->gameOverUI = over;
    banner = GameObject::Create("NewBestBanner")->AddComponent<NewBestBanner>();
    // The banner has its own reference to the board, besides being known to the rules. Both are
    // set before EndBuild, like the rest of the wiring.
    banner->bubbleShooterBase = board;
    rules->newBestBanner = banner;
    over->newBestTxt = NewText("OverNewBest");
    Engine::Get().EndBuild();
    Frames(1);
    // Taken after one frame and before any move, as the position a shake is measured from.
    rest = board->bubblesHolder->transform().position();
  }
  bool Shaking() const { return board->bubblesHolder->transform().position() != rest; }
  // Reports a finished move without firing a bubble, so a changed grid comes from the rules. The
  // six frames give a shake time to show.
  void Move(char type) {
    board->MoveMade(type == 'S' ? MoveType::SUCCESSFUL : MoveType::UNSUCCESSFUL);
    Frames(6);
  }
  std::string SceneAfterClick(Button* b) {
    b->onClick.Invoke();
    // The click only asks for the scene; a frame has to pass before the name changes.
    Frames(1);
    return engine->currentSceneName();
  }

  bctest::TempDir dir;
  BubbleShooterBase* board = nullptr;
  GameUI* hud = nullptr;
  PauseUI* pause = nullptr;
  GameWinUISurvival* win = nullptr;
  GameOverUISurvival* over = nullptr;
  NewBestBanner* banner = nullptr;
  SurvivalLevelManager* rules = nullptr;
  Vec2 rest;
};

TEST_F(SurvivalLevelManagerTest, StartGivesTheBoardARandomLevelOfItsSize) {
  StartSurvival(5);
  EXPECT_EQ(rules->addBubblesAfterMoves, 5);
  const LevelLayout level = board->GetBubbleTypes();
  ASSERT_EQ(level.size(), static_cast<size_t>(board->numberOfRows));
  // The colours are random, so only the two ends are checked: some colour at the top left, an
  // empty cell at the bottom left.
  EXPECT_GE(level[0][0], 0);
  EXPECT_EQ(level.back()[0], -1);
}

namespace {
struct Shape {
  int rows, columns;
};
// Has to stay in the namespace of Shape for gtest to find it; a case then reads "11 x 8".
void PrintTo(const Shape& s, std::ostream* os) { *os << s.rows << " x " << s.columns; }
}  // namespace

class RandomBoard : public SurvivalLevelManagerTest, public ::testing::WithParamInterface<Shape> {};

// GetLevel is asked directly, without a new scene, and 40 times over, because a single random
// layout could fit the pattern by luck.
TEST_P(RandomBoard, TopHalfInPairsOfDifferentColoursTheRestEmpty) {
  const Shape s = GetParam();
  StartSurvival(5, s.rows, s.columns);
  const int32_t k = static_cast<int32_t>(board->bubbleSprites.size());
  // With one colour, neighbouring pairs could not differ, so the check below needs at least two.
  ASSERT_GE(k, 2);
  for (int round = 0; round < 40; ++round) {
    const LevelLayout level = rules->GetLevel();
    ASSERT_EQ(level.size(), static_cast<size_t>(s.rows));
    for (int r = 0; r < s.rows; ++r) {
      const auto& row = level[static_cast<size_t>(r)];
      ASSERT_EQ(row.size(), static_cast<size_t>(s.columns));
      for (int j = 0; j < s.columns; ++j) {
        const int32_t code = row[static_cast<size_t>(j)];
        // Integer division rounds the filled half down: with 11 rows, rows 0 to 4 hold bubbles and
        // rows 5 to 10 are empty.
        if (r >= s.rows / 2) {
          EXPECT_EQ(code, -1) << "row " << r;
          continue;
        }
        EXPECT_TRUE(code >= 0 && code < k) << code;
        // Odd columns repeat their pair's colour; each new pair changes it.
        if (j > 0) {
          const int32_t left = row[static_cast<size_t>(j - 1)];
          // One comparison covers both rules: column 3 has to equal column 2, and column 4 has to
          // differ from column 3.
          EXPECT_EQ(code == left, j % 2 == 1) << "row " << r << " col " << j;
        }
      }
    }
  }
}

// 11 rows fill 5, 12 fill 6; 7 columns end each row in a single cell.
INSTANTIATE_TEST_SUITE_P(Sizes, RandomBoard, ::testing::Values(Shape{11, 8}, Shape{12, 8}, Shape{11, 7}));

// The sprites are cut down after the start, so GetLevel has to look at the list on each call. With
// one sprite a new pair cannot change colour, and the layout must still be completed with code 0.
// With none, each cell is -1 and a message is logged.
TEST_F(SurvivalLevelManagerTest, OneColourFillsEveryCellWithItAndNoColourLeavesTheBoardEmpty) {
  StartSurvival(5, 11, 8);
  board->bubbleSprites.resize(1);
  for (const auto& row : rules->GetLevel())
    for (size_t j = 0; j < row.size(); ++j) EXPECT_TRUE(row[j] == 0 || row[j] == -1);
  // Row 4 is the last filled row of 11, so the single colour has to reach the end of the top half
  // without gaps.
  EXPECT_EQ(rules->GetLevel()[4], std::vector<int32_t>(8, 0));

  board->bubbleSprites.clear();
  const LevelLayout empty = rules->GetLevel();
  EXPECT_EQ(empty, LevelLayout(11, std::vector<int32_t>(8, -1)));
  EXPECT_TRUE(Log::Contains("no bubble sprites", false));
}

// Per move: '.' nothing, 's' the board shakes, 'A' a row came in at the top (shake stopped).
namespace {
struct MoveCase {
  int32_t n;
  const char* moves;
  const char* expected;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << "N " << c.n << " moves " << c.moves; }
}  // namespace

class SurvivalMoves : public SurvivalLevelManagerTest, public ::testing::WithParamInterface<MoveCase> {};

// Hits count towards the new row but do not bring it in. With N 4 and UUUSSU the board shakes from
// move 3, the two hits keep it shaking, and the miss on move 6 adds the row.
TEST_P(SurvivalMoves, ShakeOneMoveBeforeAndAddARowOnlyOnAMiss) {
  const MoveCase c = GetParam();
  StartSurvival(c.n);
  int32_t offset = board->rowOffset;
  for (size_t k = 0; c.moves[k]; ++k) {
    // A copy from before the move, because the board's own grid is about to change.
    const LevelLayout before = board->GetBubbleTypes();
    Move(c.moves[k]);
    const char want = c.expected[k];
    if (want == 'A') {
      // A new top row pushes the others down by one, so the offset swaps between 0 and 1 and the
      // former row 0 has to turn up as row 1. Without the swap the old bubbles would shift
      // sideways.
      offset = 1 - offset;
      EXPECT_EQ(board->GetBubbleTypes()[1], before[0]) << "N " << c.n << ", after move " << k + 1;
    } else {
      EXPECT_EQ(board->GetBubbleTypes(), before) << "N " << c.n << ", after move " << k + 1;
    }
    EXPECT_EQ(board->rowOffset, offset) << "N " << c.n << ", after move " << k + 1;
    EXPECT_EQ(Shaking(), want == 's') << "N " << c.n << ", after move " << k + 1;
  }
  EXPECT_FALSE(board->IsGameOver());
}

// With N 1 or 0 a miss adds its row at once and no earlier move is left to shake on. USU with N 1
// therefore gives A.A, the hit showing nothing.
INSTANTIATE_TEST_SUITE_P(Counts, SurvivalMoves,
                         ::testing::Values(MoveCase{4, "UUUU", "..sA"},
                                           MoveCase{4, "UUUSSU", "..sssA"},
                                           MoveCase{1, "USU", "A.A"},
                                           MoveCase{0, "SU", ".A"}));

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

// Each case is played twice, first won and then lost, since both endings must store and show the
// same figures.
TEST_P(SurvivalScores, TheBestIsKeptAndShownOnBothPanels) {
  const ScoreCase c = GetParam();
  for (bool won : {true, false}) {
    // Stored again for the second round, because the first may have raised it. A case with -1
    // stores nothing here, so its lost game starts from the best that the won game left.
    if (c.storedBest >= 0) Prefs::Instance()->SetBestScore(c.storedBest);
    StartSurvival(5);
    board->SetScore(c.score);
    if (won) board->BubblesFinished();
    else board->GameOver();
    // The best is read from the preferences as well as from the panel, so a text that is right
    // over a value that was not stored still fails.
    EXPECT_EQ(Prefs::Instance()->BestScore(), c.bestAfter);
    UIText* scoreTxt = won ? win->scoreTxt.get() : over->scoreTxt.get();
    UIText* bestTxt = won ? win->bestScoreTxt.get() : over->bestScoreTxt.get();
    EXPECT_EQ(scoreTxt->text, c.scoreText) << (won ? "win" : "game over");
    EXPECT_EQ(bestTxt->text, c.bestText) << (won ? "win" : "game over");
    if (won) EXPECT_EQ(hud->gameWinUI.get(), win);
    else EXPECT_EQ(hud->gameOverUI.get(), over);
    Engine::Get().LoadScene("Survival");  // the next game starts from a fresh scene
    Frames(1);
  }
}

// Only a higher score replaces the best: 120 beats 100, while 80 and 100 leave it at 100. With
// nothing stored, a score of 0 still shows "Best: 0".
INSTANTIATE_TEST_SUITE_P(Cases, SurvivalScores,
                         ::testing::Values(ScoreCase{100, 120, 120, "Score: 120", "Best: 120"},
                                           ScoreCase{100, 80, 100, "Score: 80", "Best: 100"},
                                           ScoreCase{100, 100, 100, "Score: 100", "Best: 100"},
                                           ScoreCase{-1, 30, 30, "Score: 30", "Best: 30"},
                                           ScoreCase{-1, 0, 0, "Score: 0", "Best: 0"}));

// Each click leaves its scene, so a new one is built before the next button is tried.
TEST_F(SurvivalLevelManagerTest, RestartRetryAndPauseRestartStartANewGame) {
  StartSurvival(5);
  board->BubblesFinished();
  EXPECT_EQ(SceneAfterClick(win->restartBtn.get()), "Survival");

  StartSurvival(5);
  board->GameOver();
  EXPECT_EQ(SceneAfterClick(over->retryBtn.get()), "Survival");

  StartSurvival(5);
  board->ResumeGame(false);  // resuming installs nothing
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 0u);
  // Pausing installs the restart listener and resuming leaves it there, so the button works after
  // the game has gone on.
  board->PauseGame(false);
  board->ResumeGame(false);
  EXPECT_EQ(SceneAfterClick(pause->restartBtn.get()), "Survival");
}

// Passing the best stored before the game is a moment, once; the game-over panel marks it.
TEST_F(SurvivalLevelManagerTest, PassingTheStoredBestShowsNewBestOnceAndThePanelMarksIt) {
  // Stored before the scene starts, because the banner compares with the best from before this
  // game.
  Prefs::Instance()->SetBestScore(100);
  StartSurvival(8);
  board->SetScore(100);
  Frames(2);
  EXPECT_FALSE(banner->HasShown()) << "equal is not better";
  board->SetScore(130);
  Frames(2);
  EXPECT_TRUE(banner->HasShown());
  // The banner came with the step from 100 to 130. At 400 it still counts as shown, while the best
  // on the panel goes on to the final score.
  board->SetScore(400);
  Frames(2);
  EXPECT_TRUE(banner->HasShown());
  board->GameOver();
  EXPECT_TRUE(over->newBestTxt->gameObject()->activeSelf());
  EXPECT_EQ(over->bestScoreTxt->text, "Best: 400");
}

// With 480 against a stored 500, neither the banner during play nor the mark on the game-over
// panel may appear.
TEST_F(SurvivalLevelManagerTest, AGameBelowTheBestShowsNoBannerAndNoMark) {
  Prefs::Instance()->SetBestScore(500);
  StartSurvival(8);
  board->SetScore(480);
  Frames(2);
  EXPECT_FALSE(banner->HasShown());
  board->GameOver();
  EXPECT_FALSE(over->newBestTxt->gameObject()->activeSelf());
}
