#pragma once
// The survival rules: a random board filling the top half of the grid, a new row pushed in at
// the top after a set number of moves (with a warning shake one move before), and the best
// score kept across runs and shown on the panel at the end of a game.
#include <cstdint>

#include "board/MoveType.h"
#include "levels/LevelLayout.h"
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;
class GameWinUISurvival;
class GameOverUISurvival;
class NewBestBanner;

class SurvivalLevelManager : public eng::Component {
 public:
  // Set with the scene.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<GameWinUISurvival> gameWinUI;
  eng::Ref<GameOverUISurvival> gameOverUI;
  eng::Ref<NewBestBanner> newBestBanner;  // set with the scene; may be none

  int32_t addBubblesAfterMoves = 0;  // taken from the survival settings at start
  int32_t movesCounter = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // A random layout of the board's size: the top half filled with colours in pairs of two
  // neighbouring cells, each pair's colour differing from the previous pair's, the rest empty.
  LevelLayout GetLevel() const;

  void OnMoveMade(MoveType moveType);
  void OnBubblesFinished();
  void OnGameOver();
  void OnGamePaused(bool isPaused);

 private:
  // Keeps a better score, then shows this game's score and the best on the panel.
  template <class Panel>
  void ShowScores(Panel* panel);

  eng::Ref<BubbleShooterBase> subscribedTo;
};

}  // namespace bubble
