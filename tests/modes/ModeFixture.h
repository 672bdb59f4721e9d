/*
 * Builds and drives a running play scene so that one test body can serve both modes. SetUp
 * registers the scene names and fetches the level loader; StartMode then writes the settings,
 * creates and links the objects, runs a frame and notes where the bubbles rest. After that, Move
 * reports shots to the board, Shaking compares the bubbles with that rest position, and
 * SceneAfterClick fires a button and reads the current scene's name. The scene pointers are null
 * until StartMode runs, so it has to come first.
 */
#pragma once
// A play scene of either mode, as the game builds it but with plain stand-ins for the HUD's
// widgets: the board, the HUD with its pause panel, the two end panels and the mode's rules.
// Scene changes land in empty stand-ins; a test reads which one was asked for.
#include <string>

#include "board/BubbleShooterBase.h"
#include "board/ObjectShaker.h"
#include "content/BoardTemplates.h"
#include "content/ServiceTemplates.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "modes/LevelManager.h"
#include "modes/SurvivalLevelManager.h"
#include "platform/appinfo/Application.h"
#include "platform/storage/TestTempDir.h"
#include "platform/ui/Button.h"
#include "support/SaveFolderFixture.h"
#include "ui/GameOverUILevel.h"
#include "ui/GameOverUISurvival.h"
#include "ui/GameUI.h"
#include "ui/GameWinUILevel.h"
#include "ui/GameWinUISurvival.h"
#include "ui/NewBestBanner.h"
#include "ui/PauseUI.h"

enum class Mode { Puzzle, Survival };
// Ends up in test names as well as in messages, so each string has to be unique and made of
// letters, digits or underscores, as GoogleTest requires.
inline const char* ModeName(Mode m) { return m == Mode::Puzzle ? "puzzle" : "survival"; }

class ModeSceneTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    for (const char* name : {"LevelBased", "LevelSelection", "MainMenu", "Survival"})
      engine->RegisterScene(name, [] {});
    bubble::CreateMissingServices();
    loader = bubble::LevelLoader::Instance();
    // A fatal failure here makes GoogleTest skip the test body, so StartMode can write to the
    // loader without checking it.
    ASSERT_NE(loader, nullptr);
  }
  static eng::Button* NewButton(const char* name) { return eng::GameObject::Create(name)->AddComponent<eng::Button>(); }
  static eng::UIText* NewText(const char* name) { return eng::GameObject::Create(name)->AddComponent<eng::UIText>(); }

  // The mode's scene with the board moving after `n` moves (rows x columns; 0: the game's
  // size), started; the puzzle plays level `level`.
  void StartMode(Mode mode, int32_t n, int32_t level = 1, int rows = 0, int columns = 0) {
    using namespace bubble;
    // The settings and the level are written before the scene is built, so they are in place when
    // its components start.
    auto* settings = BubbleShooterSettingsManager::Instance();
    if (mode == Mode::Puzzle) settings->PuzzleSettings().SetShiftBubblesAfter(n);
    else settings->SurvivalSettings().SetAddBubblesAfter(n);
    loader->levelToStart = level;
    BoardSceneOptions options;
    options.rows = rows;
    options.columns = columns;
    board = BuildBoardScene(options);
    eng::Engine::Get().BeginBuild();
    // A shaker or holder that BuildBoardScene already made is kept. The rest position and Shaking
    // read the holder, so it must not stay null.
    if (!board->objectShaker) board->objectShaker = board->gameObject()->AddComponent<ObjectShaker>();
    if (!board->bubblesHolder) board->bubblesHolder = eng::GameObject::Create("BubblesHolder");
    hud = eng::GameObject::Create("HUD")->AddComponent<GameUI>();
    hud->scoreTxt = NewText("Score");
    hud->bubbleShooterBase = board;
    pause = eng::GameObject::Create("PauseUI")->AddComponent<PauseUI>();
    pause->restartBtn = NewButton("PauseRestart");
    hud->pauseUI = pause;
    if (mode == Mode::Puzzle) {
      puzzleWin = eng::GameObject::Create("WinUI")->AddComponent<GameWinUILevel>();
      puzzleWin->nextLevelBtn = NewButton("WinNext");
      // The base pointer aliases the mode's own panel, which lets the lines after the branch and
      // the shared tests work without asking for the mode.
      win = puzzleWin;
      over = eng::GameObject::Create("GameOverUI")->AddComponent<GameOverUILevel>();
      puzzleRules = eng::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
      puzzleRules->gameWinUI = puzzleWin;
      // The downcast holds because over was given a GameOverUILevel just above.
      puzzleRules->gameOverUI = static_cast<GameOverUILevel*>(over);
      rules = puzzleRules;
    } else {
      survivalWin = eng::GameObject::Create("WinUI")->AddComponent<GameWinUISurvival>();
      survivalWin->scoreTxt = NewText("WinScore");
      survivalWin->bestScoreTxt = NewText("WinBest");
      win = survivalWin;
      survivalOver = eng::GameObject::Create("GameOverUI")->AddComponent<GameOverUISurvival>();
      survivalOver->scoreTxt = NewText("OverScore");
      survivalOver->bestScoreTxt = NewText("OverBest");
      survivalOver->newBestTxt = NewText("OverNewBest");
      over = survivalOver;
      survivalRules = eng::GameObject::Create("SurvivalLevelManager")->AddComponent<SurvivalLevelManager>();
      survivalRules->gameWinUI = survivalWin;
      survivalRules->gameOverUI = survivalOver;
      banner = eng::GameObject::Create("NewBestBanner")->AddComponent<NewBestBanner>();
      banner->bubbleShooterBase = board;
      survivalRules->newBestBanner = banner;
      rules = survivalRules;
    }
    win->restartBtn = NewButton("WinRestart");
    over->retryBtn = NewButton("Retry");
    rules->bubbleShooterBase = board;
    rules->gameUI = hud;
    eng::Engine::Get().EndBuild();
    Frames(1);
    // Taken after the first frame and before any move, so it is the position of a board that is
    // not shaking.
    rest = board->bubblesHolder->transform().position();
  }
  // The comparison is exact: a stopped shake reads as still only if the holder is back at
  // precisely the rest position.
  bool Shaking() const { return board->bubblesHolder->transform().position() != rest; }
  // A shot as the board reports it, then time for the shake to take its next step.
  void Move(char type) {
    // Any letter but 'S' counts as a miss.
    board->MoveMade(type == 'S' ? bubble::MoveType::SUCCESSFUL : bubble::MoveType::UNSUCCESSFUL);
    Frames(6);
  }
  std::string SceneAfterClick(eng::Button* b) {
    // Runs the button's listeners directly, with no pointer input, and gives the engine a frame
    // before the scene's name is read.
    b->onClick.Invoke();
    Frames(1);
    return engine->currentSceneName();
  }
  bubble::LevelLoader* loader = nullptr;
  bubble::BubbleShooterBase* board = nullptr;
  bubble::GameUI* hud = nullptr;
  bubble::PauseUI* pause = nullptr;
  // Either mode's.
  bubble::ModeRules* rules = nullptr;
  bubble::GameWinUI* win = nullptr;
  bubble::GameOverUI* over = nullptr;
  // The mode's own, set for the mode started.
  bubble::LevelManager* puzzleRules = nullptr;
  // Starting one mode leaves the other mode's pointers as they were, so after a puzzle start alone
  // the survival ones are null.
  bubble::GameWinUILevel* puzzleWin = nullptr;
  bubble::SurvivalLevelManager* survivalRules = nullptr;
  bubble::GameWinUISurvival* survivalWin = nullptr;
  bubble::GameOverUISurvival* survivalOver = nullptr;
  bubble::NewBestBanner* banner = nullptr;
  eng::Vec2 rest;
};
