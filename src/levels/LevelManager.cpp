#include "levels/LevelManager.h"

#include "board/BubbleShooterBase.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "ui/GameOverUILevel.h"
#include "ui/GameWinUILevel.h"

namespace bubble {

using namespace eng;

namespace {

// Restart, retry and the pause panel's restart all replay the same level: the catalogue keeps
// the level number across the reload.
void ReloadPuzzleScene() {
  PlayButtonClick();
  if (LevelLoader* loader = LevelLoader::Instance()) loader->RestartLevel();
  else Log::Error("LevelManager: no level catalogue to reload the level with.");
}

void StartNextLevel() {
  PlayButtonClick();
  if (LevelLoader* loader = LevelLoader::Instance()) loader->StartNextLevel();
  else Log::Error("LevelManager: no level catalogue to start the next level with.");
}

}  // namespace

void LevelManager::OnEnable() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || subscribedTo) return;
  board->MoveMade.Add(this, &LevelManager::OnMoveMade);
  board->BubblesFinished.Add(this, &LevelManager::OnBubblesFinished);
  board->GameOver.Add(this, &LevelManager::OnGameOver);
  board->GamePaused.Add(this, &LevelManager::OnGamePaused);
  subscribedTo = board;
}

void LevelManager::OnDisable() {
  if (BubbleShooterBase* board = subscribedTo.get()) {
    board->MoveMade.Remove(this, &LevelManager::OnMoveMade);
    board->BubblesFinished.Remove(this, &LevelManager::OnBubblesFinished);
    board->GameOver.Remove(this, &LevelManager::OnGameOver);
    board->GamePaused.Remove(this, &LevelManager::OnGamePaused);
  }
  subscribedTo = {};
}

void LevelManager::Start() {
  // A rules object added to a running scene gets its board only after it was enabled.
  OnEnable();
  if (BubbleShooterSettingsManager* settings = BubbleShooterSettingsManager::Instance())
    shiftBubblesDownAfterMoves = settings->PuzzleSettings().ShiftBubblesAfter();
  else
    Log::Error("LevelManager: no game settings; the board moves down after every miss.");

  BubbleShooterBase* board = bubbleShooterBase.get();
  LevelLoader* loader = LevelLoader::Instance();
  if (!board || !loader) {
    Log::Error("LevelManager: the puzzle scene needs its board and the level catalogue.");
    return;
  }
  // A level that can't be read reaches the board as none, and the board refuses it.
  const auto layout = loader->LevelToPlay();
  if (board->CreateLevel(layout ? &*layout : nullptr))
    board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(shiftBubblesDownAfterMoves, movesCounter);
}

void LevelManager::OnMoveMade(MoveType moveType) {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) return;
  const int32_t n = shiftBubblesDownAfterMoves;
  ++movesCounter;
  if (movesCounter == n - 1) {
    // The shake outlives this call; once the rules are gone there is nothing to warn about.
    Ref<LevelManager> self(this);
    board->ShakeBubblesUntil([self] { return self && self->movesCounter != 0; });
  }
  if (moveType == MoveType::UNSUCCESSFUL && movesCounter >= n) {
    board->ShiftBubblesDown();
    movesCounter = 0;
  }
  board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(n, movesCounter);
}

void LevelManager::OnBubblesFinished() {
  LevelLoader* loader = LevelLoader::Instance();
  if (loader) loader->UnlockNextLevel();
  BubbleShooterBase* board = bubbleShooterBase.get();
  GameWinUILevel* panel = gameWinUI.get();
  if (!board || !panel) {
    Log::Error("LevelManager: the puzzle scene needs its board and its win panel.");
    return;
  }
  board->SetGameWinUI(panel);
  panel->SetRestartBtnAction(ReloadPuzzleScene);
  panel->SetNextLvlBtnAction(StartNextLevel);
  // A designer's file has no next level: the panel tells how many shots it took instead.
  const bool file = loader && loader->IsPlayingFile();
  if (file) panel->ShowFileResult(board->TotalMovesCount());
  // A level without measured thresholds (and a designer's file) gives one star for a clear.
  const int32_t stars = file || !loader ? 1 : LevelNames::Stars(loader->levelToStart, board->TotalMovesCount());
  panel->ShowResult(board->Score(), stars);
}

void LevelManager::OnGameOver() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  GameOverUILevel* panel = gameOverUI.get();
  if (!board || !panel) {
    Log::Error("LevelManager: the puzzle scene needs its board and its game-over panel.");
    return;
  }
  board->SetGameOverUI(panel);
  panel->SetRetryBtnAction(ReloadPuzzleScene);
}

void LevelManager::OnGamePaused(bool isPaused) {
  if (!isPaused) return;
  if (BubbleShooterBase* board = bubbleShooterBase.get()) board->SetPauseUI(ReloadPuzzleScene);
}

}  // namespace bubble
