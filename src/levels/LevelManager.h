#pragma once
// The puzzle rules: plays the chosen numbered level, counts the moves and moves the board down
// one row after a set number of them (shaking the board one move before as a warning), and at
// the end of a game unlocks the next level and wires the panels' buttons.
#include <cstdint>

#include "board/MoveType.h"
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;
class GameWinUILevel;
class GameOverUILevel;

class LevelManager : public eng::Component {
 public:
  // Set with the scene.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<GameWinUILevel> gameWinUI;
  eng::Ref<GameOverUILevel> gameOverUI;

  int32_t shiftBubblesDownAfterMoves = 0;  // taken from the puzzle settings at start
  int32_t movesCounter = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void OnMoveMade(MoveType moveType);
  void OnBubblesFinished();
  void OnGameOver();
  void OnGamePaused(bool isPaused);

 private:
  // The board the handlers are on; a scene may swap the reference, and removing must reach
  // the board that was subscribed to.
  eng::Ref<BubbleShooterBase> subscribedTo;
};

}  // namespace bubble
