#pragma once
// What the two modes' rules share: they listen to the board, count its moves, shake the board
// one move before it moves (down a row, or a new row at the top) after the set number, and at
// the end of a game hand their panel to the HUD with what restart, retry and the pause panel's
// restart do (the HUD shows it when the board says the end has played out). Each mode says what differs: where the count comes from, the level dealt, how
// the board moves, what replaying starts and what the end panels show.
#include <cstdint>
#include <functional>
#include <string>

#include "board/MoveType.h"
#include "levels/LevelLayout.h"
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;
class BubbleShooterSettingsManager;
class GameWinUI;
class GameOverUI;
class GameUI;

class ModeRules : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::Ref<BubbleShooterBase> bubbleShooterBase;  // set with the scene
  // Set with the scene; without one the panels are wired but no HUD shows them.
  eng::Ref<GameUI> gameUI;
  int32_t movesCounter = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void OnMoveMade(MoveType moveType);
  void OnBubblesFinished();
  void OnGameOver();
  void OnGamePaused(bool isPaused);

 protected:
  // The name the log gives the rules, and the scene's, as in "LevelManager: the puzzle scene".
  virtual const char* RulesName() const = 0;
  virtual const char* SceneName() const = 0;
  // Takes the mode's count of moves from the settings (none: the mode says so in the log).
  virtual void ReadSettings(BubbleShooterSettingsManager* settings) = 0;
  virtual int32_t MovesAllowed() const = 0;
  // Deals the board its level at start (the board is there).
  virtual void StartGame() = 0;
  // The board's step after the allowed moves, on a miss.
  virtual void MoveBoard(BubbleShooterBase& board) = 0;
  // What restart, retry and the pause panel's restart start.
  virtual Action Replay() const = 0;
  virtual GameWinUI* WinPanel() const = 0;
  virtual GameOverUI* GameOverPanel() const = 0;
  // What a clear keeps, before anything is checked (the puzzle opens the next level).
  virtual void KeepWin() {}
  // What the end panels show, once they are the HUD's.
  virtual void FillWinPanel(BubbleShooterBase& board) = 0;
  virtual void FillGameOverPanel(BubbleShooterBase& /*board*/) {}

  // Gives the board `layout` (none: the board refuses it) and, when it takes it, the shots left.
  void DealLevel(const LevelLayout* layout);
  void LogMissing(const std::string& what) const;

 private:
  // The board the handlers are on; a scene may swap the reference, and removing must reach
  // the board that was subscribed to.
  eng::Ref<BubbleShooterBase> subscribedTo;
};

}  // namespace bubble
