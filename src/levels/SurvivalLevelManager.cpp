#include "levels/SurvivalLevelManager.h"

#include "board/BubbleShooterBase.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/AudioManager.h"
#include "services/Prefs.h"
#include "ui/GameOverUISurvival.h"
#include "ui/GameWinUISurvival.h"
#include "ui/NewBestBanner.h"

namespace bubble {

using namespace eng;

namespace {

// Restart, retry and the pause panel's restart all start a new game on a new random board.
void ReloadSurvivalScene() {
  PlayButtonClick();
  if (LevelLoader* loader = LevelLoader::Instance()) loader->StartSurvivalGame();
  else Log::Error("SurvivalLevelManager: no level catalogue to restart the game with.");
}

}  // namespace

void SurvivalLevelManager::OnEnable() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || subscribedTo) return;
  board->MoveMade.Add(this, &SurvivalLevelManager::OnMoveMade);
  board->BubblesFinished.Add(this, &SurvivalLevelManager::OnBubblesFinished);
  board->GameOver.Add(this, &SurvivalLevelManager::OnGameOver);
  board->GamePaused.Add(this, &SurvivalLevelManager::OnGamePaused);
  subscribedTo = board;
}

void SurvivalLevelManager::OnDisable() {
  if (BubbleShooterBase* board = subscribedTo.get()) {
    board->MoveMade.Remove(this, &SurvivalLevelManager::OnMoveMade);
    board->BubblesFinished.Remove(this, &SurvivalLevelManager::OnBubblesFinished);
    board->GameOver.Remove(this, &SurvivalLevelManager::OnGameOver);
    board->GamePaused.Remove(this, &SurvivalLevelManager::OnGamePaused);
  }
  subscribedTo = {};
}

void SurvivalLevelManager::Start() {
  // A rules object added to a running scene gets its board only after it was enabled.
  OnEnable();
  if (BubbleShooterSettingsManager* settings = BubbleShooterSettingsManager::Instance())
    addBubblesAfterMoves = settings->SurvivalSettings().AddBubblesAfter();
  else
    Log::Error("SurvivalLevelManager: no game settings; a row comes in after every miss.");

  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) {
    Log::Error("SurvivalLevelManager: the survival scene needs its board.");
    return;
  }
  const LevelLayout level = GetLevel();
  if (board->CreateLevel(level)) board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(addBubblesAfterMoves, movesCounter);
  // The banner watches the score against the best stored before this game.
  if (NewBestBanner* banner = newBestBanner.get())
    if (const Prefs* prefs = Prefs::Instance()) banner->SetBestToBeat(prefs->BestScore());
}

LevelLayout SurvivalLevelManager::GetLevel() const {
  const BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) return {};
  const int32_t rows = board->numberOfRows, columns = board->numberOfColumns;
  const int32_t colors = static_cast<int32_t>(board->bubbleSprites.size());
  if (colors < 1) {
    // No colour to draw from: an empty board rather than a division by zero.
    Log::Error("SurvivalLevelManager: the board has no bubble sprites; the random board is empty.");
    return LevelLayout(static_cast<size_t>(rows > 0 ? rows : 0),
                       std::vector<int32_t>(static_cast<size_t>(columns > 0 ? columns : 0), -1));
  }
  LevelLayout level;
  for (int32_t r = 0; r < rows; ++r) {
    std::vector<int32_t> row;
    row.reserve(static_cast<size_t>(columns > 0 ? columns : 0));
    int32_t c = Random::Range(0, colors);
    int32_t run = 0;
    for (int32_t col = 0; col < columns; ++col) {
      if (run >= 2) {
        // Redrawing onto the same colour steps to the next one, so neighbouring pairs differ.
        const int32_t d = Random::Range(0, colors);
        c = d == c ? (c + 1) % colors : d;
        run = 0;
      }
      ++run;
      row.push_back(r < rows / 2 ? c : -1);
    }
    level.push_back(std::move(row));
  }
  return level;
}

void SurvivalLevelManager::OnMoveMade(MoveType moveType) {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) return;
  const int32_t n = addBubblesAfterMoves;
  ++movesCounter;
  if (movesCounter == n - 1) {
    // The shake outlives this call; once the rules are gone there is nothing to warn about.
    Ref<SurvivalLevelManager> self(this);
    board->ShakeBubblesUntil([self] { return self && self->movesCounter != 0; });
  }
  if (moveType == MoveType::UNSUCCESSFUL && movesCounter >= n) {
    board->AddBubblesAtTop();
    movesCounter = 0;
  }
  board->shotsBeforeMove = BubbleShooterBase::ShotsLeft(n, movesCounter);
}

template <class Panel>
void SurvivalLevelManager::ShowScores(Panel* panel) {
  const int32_t score = bubbleShooterBase->Score();
  int32_t best = 0;
  bool newBest = false;
  if (Prefs* prefs = Prefs::Instance()) {
    // Keep the higher score, decided inside the store so another running copy's best holds.
    best = prefs->UpdateBestScore([score, &newBest](int32_t stored) {
      newBest = score > stored;
      return newBest ? score : stored;
    });
  } else {
    Log::Error("SurvivalLevelManager: no preferences; the best score is not kept.");
  }
  // What the store gave back, but never below this game's score: a store that failed to
  // keep the new best must not show a best the player has just beaten.
  if (best < score) best = score;
  panel->SetScore(score);
  panel->SetBestScore(best);
  panel->MarkNewBest(newBest);
}

void SurvivalLevelManager::OnBubblesFinished() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  GameWinUISurvival* panel = gameWinUI.get();
  if (!board || !panel) {
    Log::Error("SurvivalLevelManager: the survival scene needs its board and its win panel.");
    return;
  }
  ShowScores(panel);
  board->SetGameWinUI(panel);
  panel->SetRestartBtnAction(ReloadSurvivalScene);
}

void SurvivalLevelManager::OnGameOver() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  GameOverUISurvival* panel = gameOverUI.get();
  if (!board || !panel) {
    Log::Error("SurvivalLevelManager: the survival scene needs its board and its game-over panel.");
    return;
  }
  ShowScores(panel);
  board->SetGameOverUI(panel);
  panel->SetRetryBtnAction(ReloadSurvivalScene);
}

void SurvivalLevelManager::OnGamePaused(bool isPaused) {
  if (!isPaused) return;
  if (BubbleShooterBase* board = bubbleShooterBase.get()) board->SetPauseUI(ReloadSurvivalScene);
}

}  // namespace bubble
