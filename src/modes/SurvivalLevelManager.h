#pragma once
// The survival rules: a random board filling the top half of the grid, a new row pushed in at
// the top after a set number of moves (with a warning shake one move before), and the best
// score kept across runs and shown on the panel at the end of a game.
#include <cstdint>

#include "modes/ModeRules.h"

namespace bubble {

class GameWinUISurvival;
class GameOverUISurvival;
class NewBestBanner;
class SurvivalScoreLines;

class SurvivalLevelManager : public ModeRules {
 public:
  // Set with the scene.
  eng::Ref<GameWinUISurvival> gameWinUI;
  eng::Ref<GameOverUISurvival> gameOverUI;
  eng::Ref<NewBestBanner> newBestBanner;  // set with the scene; may be none

  int32_t addBubblesAfterMoves = 0;  // taken from the survival settings at start

  // A random layout of the board's size: the top half filled with colours in pairs of two
  // neighbouring cells, each pair's colour differing from the previous pair's, the rest empty.
  LevelLayout GetLevel() const;

 protected:
  const char* RulesName() const override { return "SurvivalLevelManager"; }
  const char* SceneName() const override { return "survival"; }
  void ReadSettings(BubbleShooterSettingsManager* settings) override;
  int32_t MovesAllowed() const override { return addBubblesAfterMoves; }
  void StartGame() override;
  void MoveBoard(BubbleShooterBase& board) override;
  Action Replay() const override;
  GameWinUI* WinPanel() const override;
  GameOverUI* GameOverPanel() const override;
  void FillWinPanel(BubbleShooterBase& board) override;
  void FillGameOverPanel(BubbleShooterBase& board) override;

 private:
  // Keeps a better score, then shows this game's score and the best on the panel.
  void ShowScores(const BubbleShooterBase& board, SurvivalScoreLines& panel);
};

}  // namespace bubble
