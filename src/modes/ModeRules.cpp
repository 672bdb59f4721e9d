/*
 * Turns the board's events into the course of one game. Enabling subscribes four handlers, and
 * Start then reads the settings and lets the mode deal its level. From there movesCounter drives
 * the warning shake and the board's step, and the end and pause handlers pass the HUD its panels
 * and the mode's Replay action.
 */
#include "modes/ModeRules.h"

#include "board/BubbleShooterBase.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "platform/core/Log.h"
#include "ui/GamePanel.h"
#include "ui/GameUI.h"

namespace bubble {

using namespace eng;

void ModeRules::OnEnable() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  // Start calls this again, so the subscribedTo test keeps each handler from being added twice.
  if (!board || subscribedTo) return;
  board->MoveMade.Add(this, &ModeRules::OnMoveMade);
  board->BubblesFinished.Add(this, &ModeRules::OnBubblesFinished);
  board->GameOver.Add(this, &ModeRules::OnGameOver);
  board->GamePaused.Add(this, &ModeRules::OnGamePaused);
  subscribedTo = board;
}

void ModeRules::OnDisable() {
  if (BubbleShooterBase* board = subscribedTo.get()) {
    board->MoveMade.Remove(this, &ModeRules::OnMoveMade);
    board->BubblesFinished.Remove(this, &ModeRules::OnBubblesFinished);
    board->GameOver.Remove(this, &ModeRules::OnGameOver);
    board->GamePaused.Remove(this, &ModeRules::OnGamePaused);
  }
  subscribedTo = {};
}

void ModeRules::Start() {
  // A rules object added to a running scene gets its board only after it was enabled.
  OnEnable();
  // Settings come first: DealLevel works out the shots left from MovesAllowed.
  ReadSettings(BubbleShooterSettingsManager::Instance());
  StartGame();
}

void ModeRules::DealLevel(const LevelLayout* layout) {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (board && board->CreateLevel(layout))
    board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(MovesAllowed(), movesCounter);
}

void ModeRules::LogMissing(const std::string& what) const {
  Log::Error(std::string(RulesName()) + ": the " + SceneName() + " scene needs " + what + ".");
}

void ModeRules::OnMoveMade(MoveType moveType) {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) return;
  const int32_t n = MovesAllowed();
  ++movesCounter;
  // With n = 5 the fourth move starts the shake; with n = 1 the count is already past 0 here, so
  // no warning comes.
  if (movesCounter == n - 1) {
    // The shake outlives this call; once the rules are gone there is nothing to warn about.
    Ref<ModeRules> self(this);
    board->ShakeBubblesUntil([self] { return self && self->movesCounter != 0; });
  }
  // A hit never moves the board but still counts: with n = 5, a hit on move 5 leaves the count at
  // 5, and a miss on move 6 moves the board.
  if (moveType == MoveType::UNSUCCESSFUL && movesCounter >= n) {
    MoveBoard(*board);
    movesCounter = 0;
  }
  board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(n, movesCounter);
}

void ModeRules::OnBubblesFinished() {
  // Runs before the checks, so a missing panel doesn't cost the player the win.
  KeepWin();
  BubbleShooterBase* board = bubbleShooterBase.get();
  GameWinUI* panel = WinPanel();
  if (!board || !panel) {
    LogMissing("its board and its win panel");
    return;
  }
  if (GameUI* hud = gameUI.get()) hud->SetGameWinUI(panel);
  panel->SetRestartBtnAction(Replay());
  FillWinPanel(*board);
}

void ModeRules::OnGameOver() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  GameOverUI* panel = GameOverPanel();
  // SurvivalLevelManager's fill methods dereference their panel unchecked and rely on this test.
  if (!board || !panel) {
    LogMissing("its board and its game-over panel");
    return;
  }
  if (GameUI* hud = gameUI.get()) hud->SetGameOverUI(panel);
  panel->SetRetryBtnAction(Replay());
  FillGameOverPanel(*board);
}

void ModeRules::OnGamePaused(bool isPaused) {
  if (!isPaused || !bubbleShooterBase) return;
  if (GameUI* hud = gameUI.get()) hud->SetPauseUI(Replay());
}

}  // namespace bubble
