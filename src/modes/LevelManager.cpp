#include "modes/LevelManager.h"

#include <algorithm>

#include "board/BubbleShooterBase.h"
#include "levels/BubbleShooterSettingsManager.h"
#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "services/Progress.h"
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

void LevelManager::ReadSettings(BubbleShooterSettingsManager* settings) {
  if (settings)
    shiftBubblesDownAfterMoves = settings->PuzzleSettings().ShiftBubblesAfter();
  else
    Log::Error("LevelManager: no game settings; the board moves down after every miss.");
}

void LevelManager::StartGame() {
  LevelLoader* loader = LevelLoader::Instance();
  if (!bubbleShooterBase || !loader) {
    LogMissing("its board and the level catalogue");
    return;
  }
  // A level that can't be read reaches the board as none, and the board refuses it.
  const auto layout = loader->LevelToPlay();
  DealLevel(layout ? &*layout : nullptr);
}

int32_t LevelManager::MissesBeforeShift() const {
  const int32_t n = shiftBubblesDownAfterMoves;
  return n <= 0 ? 1 : std::max(1, n - movesCounter);
}

void LevelManager::MoveBoard(BubbleShooterBase& board) { board.ShiftBubblesDown(); }
ModeRules::Action LevelManager::Replay() const { return ReloadPuzzleScene; }
GameWinUI* LevelManager::WinPanel() const { return gameWinUI.get(); }
GameOverUI* LevelManager::GameOverPanel() const { return gameOverUI.get(); }

void LevelManager::KeepWin() {
  if (LevelLoader* loader = LevelLoader::Instance()) loader->UnlockNextLevel();
}

void LevelManager::FillWinPanel(BubbleShooterBase& board) {
  GameWinUILevel* panel = gameWinUI.get();
  LevelLoader* loader = LevelLoader::Instance();
  panel->SetNextLvlBtnAction(StartNextLevel);
  // A designer's file has no next level: the panel tells how many shots it took instead.
  const bool file = loader && loader->IsPlayingFile();
  if (file) panel->ShowFileResult(board.TotalMovesCount());
  // A level without measured thresholds (and a designer's file) gives one star for a clear;
  // a clear after a hint at most two.
  int32_t stars = file || !loader ? 1 : LevelNames::Stars(loader->levelToStart, board.TotalMovesCount());
  const bool hinted = hintTaken;
  if (hinted) stars = std::min(stars, kStarsAfterHint);
  panel->ShowResult(board.Score(), stars);
  if (hinted) panel->ShowHintNote();
  // The file's run stores nothing (Progress says so in the log).
  if (!file && loader) {
    const ClearRecord record = Progress::RecordClear(loader->levelToStart, stars, board.Score(), board.TotalMovesCount());
    if (record.newBest) panel->ShowNewBest();
  }
}

}  // namespace bubble
