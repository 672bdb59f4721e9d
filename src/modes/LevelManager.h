#pragma once
// The puzzle rules: plays the chosen numbered level, counts the moves and moves the board down
// one row after a set number of them (shaking the board one move before as a warning), and at
// the end of a game unlocks the next level and wires the panels' buttons.
#include <cstdint>

#include "modes/ModeRules.h"

namespace bubble {

class GameWinUILevel;
class GameOverUILevel;

class LevelManager : public ModeRules {
 public:
  // Set with the scene.
  eng::Ref<GameWinUILevel> gameWinUI;
  eng::Ref<GameOverUILevel> gameOverUI;

  // A hint was taken in this attempt (HintButton says so): the clear earns at most two stars.
  static constexpr int32_t kStarsAfterHint = 2;
  bool hintTaken = false;
  // Misses left before the board comes down (1: the next miss brings it down).
  int32_t MissesBeforeShift() const;

  int32_t shiftBubblesDownAfterMoves = 0;  // taken from the puzzle settings at start

 protected:
  const char* RulesName() const override { return "LevelManager"; }
  const char* SceneName() const override { return "puzzle"; }
  void ReadSettings(BubbleShooterSettingsManager* settings) override;
  int32_t MovesAllowed() const override { return shiftBubblesDownAfterMoves; }
  void StartGame() override;
  void MoveBoard(BubbleShooterBase& board) override;
  Action Replay() const override;
  GameWinUI* WinPanel() const override;
  GameOverUI* GameOverPanel() const override;
  void KeepWin() override;
  void FillWinPanel(BubbleShooterBase& board) override;
};

}  // namespace bubble
