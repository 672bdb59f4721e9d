#include "modes/SurvivalLevelManager.h"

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

void SurvivalLevelManager::ReadSettings(BubbleShooterSettingsManager* settings) {
  if (settings)
    addBubblesAfterMoves = settings->SurvivalSettings().AddBubblesAfter();
  else
    Log::Error("SurvivalLevelManager: no game settings; a row comes in after every miss.");
}

void SurvivalLevelManager::StartGame() {
  if (!bubbleShooterBase) {
    LogMissing("its board");
    return;
  }
  const LevelLayout level = GetLevel();
  DealLevel(&level);
  // The banner watches the score against the best stored before this game.
  if (NewBestBanner* banner = newBestBanner.get())
    if (const Prefs* prefs = Prefs::Instance()) banner->SetBestToBeat(prefs->BestScore());
}

void SurvivalLevelManager::MoveBoard(BubbleShooterBase& board) { board.AddBubblesAtTop(); }
ModeRules::Action SurvivalLevelManager::Replay() const { return ReloadSurvivalScene; }
GameWinUI* SurvivalLevelManager::WinPanel() const { return gameWinUI.get(); }
GameOverUI* SurvivalLevelManager::GameOverPanel() const { return gameOverUI.get(); }
void SurvivalLevelManager::FillWinPanel(BubbleShooterBase& board) { ShowScores(board, *gameWinUI); }
void SurvivalLevelManager::FillGameOverPanel(BubbleShooterBase& board) { ShowScores(board, *gameOverUI); }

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

void SurvivalLevelManager::ShowScores(const BubbleShooterBase& board, SurvivalScoreLines& panel) {
  const int32_t score = board.Score();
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
  panel.SetScore(score);
  panel.SetBestScore(best);
  panel.MarkNewBest(newBest);
}

}  // namespace bubble
