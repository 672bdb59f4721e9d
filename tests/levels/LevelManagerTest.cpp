/*
 * Plays the puzzle rules against a built board, HUD and result panels and checks what a player
 * would notice: the board dropping, the unlocks, the stars and the scene each button leads to.
 * StartPuzzle builds the scene anew and refills the fixture's pointers, so a test that has changed
 * scenes calls it again before using them. From there a test feeds the board moves or ends the
 * game, and the rules answer through the board, the panels, the preferences and the loader. The
 * loader carries the chosen level or a designer's file from one scene to the next.
 */
#include "levels/LevelManager.h"

#include <ostream>
#include <string>

#include "board/BubbleShooterBase.h"
#include "board/ObjectShaker.h"
#include "content/BoardLayout.h"
#include "content/BoardTemplates.h"
#include "content/ServiceTemplates.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/appinfo/Application.h"
#include "platform/storage/TestTempDir.h"
#include "platform/ui/Button.h"
#include "services/Prefs.h"
#include "support/EngineFixture.h"
#include "ui/GameOverUILevel.h"
#include "ui/GameUI.h"
#include "ui/GameWinUILevel.h"
#include "ui/PauseUI.h"

using namespace eng;
using namespace bubble;

class LevelManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The path has to be set before the services are created, so that what they store goes to this
    // test's own folder.
    Application::SetPersistentDataPath(dir.path());
    // Scene changes land in empty stand-ins; the test reads which one was asked for.
    for (const char* name : {"LevelBased", "LevelSelection", "MainMenu"}) engine->RegisterScene(name, [] {});
    CreateMissingServices();
    loader = LevelLoader::Instance();
    ASSERT_NE(loader, nullptr);
  }
  // The engine goes down first, while the data path still names the temporary folder. The folder
  // lives as long as the fixture object, which outlasts this call.
  void TearDown() override {
    EngineTest::TearDown();
    Application::SetPersistentDataPath("");
  }
  static Button* NewButton(const char* name) { return GameObject::Create(name)->AddComponent<Button>(); }

  // The puzzle scene: board, HUD with its pause panel, the two panels and the rules, with the
  // rules started on level `level` and the board moving down after `n` moves.
  void StartPuzzle(int32_t level, int32_t n) {
    // The move count and the level must be in place before the rules exist, because the rules take
    // both over when they start.
    BubbleShooterSettingsManager::Instance()->PuzzleSettings().SetShiftBubblesAfter(n);
    loader->levelToStart = level;
    board = BuildBoardScene();
    // All references are set before EndBuild and the first frame, so the rules find the board and
    // both panels when they start. New wiring belongs above EndBuild too.
    Engine::Get().BeginBuild();
    if (!board->objectShaker) board->objectShaker = board->gameObject()->AddComponent<ObjectShaker>();
    if (!board->bubblesHolder) board->bubblesHolder = GameObject::Create("BubblesHolder");
    hud = GameObject::Create("HUD")->AddComponent<GameUI>();
    hud->scoreTxt = GameObject::Create("Score")->AddComponent<UIText>();
    hud->bubbleShooterBase = board;
    pause = GameObject::Create("PauseUI")->AddComponent<PauseUI>();
    pause->restartBtn = NewButton("PauseRestart");
    hud->pauseUI = pause;
    board->gameUI = hud;
    win = GameObject::Create("WinUI")->AddComponent<GameWinUILevel>();
    win->restartBtn = NewButton("WinRestart");
    win->nextLevelBtn = NewButton("WinNext");
    over = GameObject::Create("GameOverUI")->AddComponent<GameOverUILevel>();
    over->retryBtn = NewButton("Retry");
    rules = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    rules->bubbleShooterBase = board;
    rules->gameWinUI = win;
    rules->gameOverUI = over;
    Engine::Get().EndBuild();
    Frames(1);
    // Read after the first frame and before any move, as the mark that Shaking measures from.
    rest = board->bubblesHolder->transform().position();
  }
  // Any position of the holder other than rest counts as a shake, so a stopped shake has to put
  // the holder back.
  bool Shaking() const { return board->bubblesHolder->transform().position() != rest; }
  // A shot as the board reports it, then time for the shake to take its next step.
  void Move(char type) {
    // Any letter but 'S' counts as a miss. The board is told of the move directly and no bubble is
    // fired, so a row lost here comes from the rules.
    board->MoveMade(type == 'S' ? MoveType::SUCCESSFUL : MoveType::UNSUCCESSFUL);
    Frames(6);
  }
  // Runs the button's listeners without pointer input, then one frame, because the click only asks
  // for the scene change.
  std::string SceneAfterClick(Button* b) {
    b->onClick.Invoke();
    Frames(1);
    return engine->currentSceneName();
  }

  bctest::TempDir dir;
  LevelLoader* loader = nullptr;
  BubbleShooterBase* board = nullptr;
  GameUI* hud = nullptr;
  PauseUI* pause = nullptr;
  GameWinUILevel* win = nullptr;
  GameOverUILevel* over = nullptr;
  LevelManager* rules = nullptr;
  Vec2 rest;
};

TEST_F(LevelManagerTest, StartPlaysTheChosenLevelWithTheSettingsCount) {
  StartPuzzle(3, 7);
  EXPECT_EQ(rules->shiftBubblesDownAfterMoves, 7);
  EXPECT_EQ(rules->movesCounter, 0);
  // The level is loaded a second time, apart from the rules, to have something to compare the
  // board with.
  const auto level3 = loader->LoadLevel(3, false);
  ASSERT_TRUE(level3);
  EXPECT_EQ(board->GetBubbleTypes(), *level3);
}

// Per move: '.' nothing happens, 's' the board shakes, 'D' the board moved down one row (and
// the shake has stopped).
namespace {
struct MoveCase {
  int32_t n;
  const char* moves;
  const char* expected;
};
// gtest finds this overload through the argument's type, so it has to stay in the namespace of
// MoveCase. A failing case is then named "N 5 moves UUUUU" and not printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << "N " << c.n << " moves " << c.moves; }
}  // namespace

class PuzzleMoves : public LevelManagerTest, public ::testing::WithParamInterface<MoveCase> {};

// Hits and misses both count, but only a miss lets the board drop; a hit on a full count puts the
// drop off. With N 5 and SSSSSSU, hits 4 to 6 shake the board and the miss on move 7 brings it
// down.
TEST_P(PuzzleMoves, ShakeOneMoveBeforeAndMoveDownOnlyOnAMiss) {
  const MoveCase c = GetParam();
  StartPuzzle(1, c.n);
  int32_t rows = board->numberOfRows;
  // The index of moves also reads expected, so both strings need the same length.
  for (size_t k = 0; c.moves[k]; ++k) {
    Move(c.moves[k]);
    const char want = c.expected[k];
    // The expected row count is carried along the moves, so the second drop in SUSU has to take
    // one more row than the first.
    if (want == 'D') --rows;
    EXPECT_EQ(board->numberOfRows, rows) << "N " << c.n << ", after move " << k + 1;
    EXPECT_EQ(Shaking(), want == 's') << "N " << c.n << ", after move " << k + 1;
  }
  EXPECT_FALSE(board->IsGameOver());
}

// In UUUUSUUUUU the drop on move 6 starts the count afresh, so the next shake comes four moves
// later, on move 10. With N 1 there is no earlier move to shake on, and 0 and -3 act like 1: each
// miss drops the board.
INSTANTIATE_TEST_SUITE_P(Counts, PuzzleMoves,
                         ::testing::Values(MoveCase{5, "UUUUU", "...sD"},
                                           MoveCase{5, "SSSSSSU", "...sssD"},
                                           MoveCase{5, "UUUUSUUUUU", "...ssD...s"},
                                           MoveCase{2, "USUU", "ssDs"},
                                           MoveCase{1, "SUSU", ".D.D"},
                                           MoveCase{0, "SUU", ".DD"},
                                           MoveCase{-3, "USU", "D.D"}));

TEST_F(LevelManagerTest, WinningUnlocksTheNextLevelAndItsButtonStartsIt) {
  StartPuzzle(3, 6);
  // Level 3 needs a successor and level 4 must start out locked, or the unlock below would prove
  // nothing.
  ASSERT_GT(loader->TotalLevels(), 4);
  ASSERT_FALSE(Prefs::Instance()->IsLevelUnlocked(4));
  board->BubblesFinished();
  EXPECT_TRUE(Prefs::Instance()->IsLevelUnlocked(4));
  EXPECT_EQ(hud->gameWinUI.get(), win);
  // Exactly one listener, since a second would run the level start twice on one click.
  EXPECT_EQ(win->nextLevelBtn->onClick.listenerCount(), 1u);
  EXPECT_EQ(SceneAfterClick(win->nextLevelBtn.get()), "LevelBased");
  EXPECT_EQ(loader->levelToStart, 4);
}

// With no level after it, the next button falls back to the selection scene and levelToStart keeps
// its value.
TEST_F(LevelManagerTest, TheLastLevelUnlocksNothingAndLeadsToTheLevelSelection) {
  const int32_t last = loader->TotalLevels();
  ASSERT_GT(last, 0);
  StartPuzzle(last, 6);
  board->BubblesFinished();
  EXPECT_FALSE(Prefs::Instance()->IsLevelUnlocked(last + 1));
  EXPECT_EQ(SceneAfterClick(win->nextLevelBtn.get()), "LevelSelection");
  EXPECT_EQ(loader->levelToStart, last);
}

TEST_F(LevelManagerTest, RestartRetryAndPauseRestartReplayTheSameLevel) {
  StartPuzzle(2, 6);
  board->BubblesFinished();
  EXPECT_EQ(SceneAfterClick(win->restartBtn.get()), "LevelBased");
  EXPECT_EQ(loader->levelToStart, 2);

  StartPuzzle(2, 6);
  board->GameOver();
  EXPECT_EQ(hud->gameOverUI.get(), over);
  EXPECT_EQ(SceneAfterClick(over->retryBtn.get()), "LevelBased");

  StartPuzzle(2, 6);
  // The restart listener comes with the pause, not with the start of the scene. It stays after
  // resuming, so the click at the end still works.
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 0u);
  board->ResumeGame(false);  // resuming installs nothing
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 0u);
  board->PauseGame(false);
  EXPECT_EQ(pause->restartBtn->onClick.listenerCount(), 1u);
  board->ResumeGame(false);
  EXPECT_EQ(SceneAfterClick(pause->restartBtn.get()), "LevelBased");
  EXPECT_EQ(loader->levelToStart, 2);
}

// With N 1 a single miss drops the board, so the unchanged row count shows that inactive rules
// hear nothing. Active again, they count from 0 and the next miss drops it.
TEST_F(LevelManagerTest, DisabledRulesNoLongerHearTheBoard) {
  StartPuzzle(1, 1);
  rules->gameObject()->SetActive(false);
  Move('U');
  EXPECT_EQ(board->numberOfRows, kBoardRows);
  EXPECT_EQ(rules->movesCounter, 0);
  rules->gameObject()->SetActive(true);
  Move('U');
  EXPECT_EQ(board->numberOfRows, kBoardRows - 1);
}

TEST_F(LevelManagerTest, AnUnreadableLevelReachesTheBoardAsNothing) {
  StartPuzzle(9999, 6);
  // The board refuses none and keeps its empty grid; the rules still count the moves.
  for (const auto& row : board->GetBubbleTypes())
    for (int32_t code : row) EXPECT_EQ(code, -1);
  Move('S');
  EXPECT_EQ(rules->movesCounter, 1);
}

// The file takes the place of whatever level is asked for, here level 3. The loader holds it, so
// it outlives the scene and a restart, until StartLevelsGame picks a level.
TEST_F(LevelManagerTest, ADesignersFileReplaysOnRestartOpensNothingAndEndsWhenALevelIsChosen) {
  LevelLayout file(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  // Written out with eight cells, so it relies on kBoardColumns being 8.
  file[0] = {2, 2, 2, -1, -1, -1, -1, -1};
  loader->playFileLayout = file;
  StartPuzzle(3, 6);
  EXPECT_EQ(board->GetBubbleTypes(), file);
  board->BubblesFinished();
  EXPECT_FALSE(Prefs::Instance()->IsLevelUnlocked(4));
  EXPECT_FALSE(win->nextLevelBtn->gameObject()->activeSelf());  // no next level after a file
  EXPECT_EQ(SceneAfterClick(win->restartBtn.get()), "LevelBased");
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
  // The switch is static and outlives this test, so it must be set back. Doing so before the
  // checks also shows that the unlock and the score were dropped, not just hidden while it was
  // off.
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
  // The slow run takes one shot more than two stars allow and so earns 1 star; the quick one
  // clears in a single shot for 3.
  const int shots = quick ? 1 : row.twoStarShots + 1;
  ASSERT_LE(shots, 10) << "the misses below fit in two columns";
  // A count of 100 is out of reach for ten shots or fewer, so the board does not drop while they
  // are placed.
  StartPuzzle(1, 100);
  GameObject* root = GameObject::Create("WinRoot");
  root->SetActive(false);
  win->ui = root;
  win->scoreTxt = GameObject::Create("WinScore")->AddComponent<UIText>();
  for (int k = 0; k < 3; ++k) win->starFills.emplace_back(GameObject::Create("StarFill"));
  for (int k = 0; k < shots; ++k) {
    // Alternating colours down the side columns: every shot a miss, none on the losing line.
    Bubble* shot = board->playerBubble.get();
    board->SetBubbleType(shot, k % 2);
    // Shots 0 to 4 go to rows 5 to 9 of column 0, shots 5 to 9 to the same rows of column 7. An
    // eleventh would come back to a cell already taken, hence the limit of ten above.
    shot->transform().SetPosition(board->GetBubblePosition(5 + k % 5, k < 5 ? 0 : 7));
    board->SnapBubble(shot);
  }
  // The stars follow the number of shots, so each snap must have counted as one move before the
  // clear.
  ASSERT_EQ(board->TotalMovesCount(), shots);
  board->SetScore(1230);
  board->BubblesFinished();
  EXPECT_EQ(win->scoreTxt->text, "Score: 1230");
  Frames(30);
  EXPECT_EQ(win->StarsShown(), 0) << "the stars wait for the panel";
  root->SetActive(true);
  Frames(120);
  EXPECT_EQ(win->StarsShown(), quick ? 3 : 1);
  int filled = 0;
  // activeSelf adds 1 per filled star, so the objects themselves have to agree with the number the
  // panel reports.
  for (const auto& f : win->starFills) filled += f->activeSelf();
  EXPECT_EQ(filled, win->StarsShown());
}

INSTANTIATE_TEST_SUITE_P(Shots, WinStars, ::testing::Bool());
