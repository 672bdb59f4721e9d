#pragma once
// The in-game HUD: the score and the slots of the pause, win and game-over panels. The
// board writes the score into scoreTxt; the mode puts its win and game-over panels into the
// slots at the end of a game.
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class BubbleShooterBase;
class PauseUI;
class GameWinUI;
class GameOverUI;

class GameUI : public eng::Component {
 public:
  eng::Ref<BubbleShooterBase> bubbleShooterBase;  // set with the scene
  eng::Ref<eng::UIText> scoreTxt;                 // set with the scene
  eng::Ref<PauseUI> pauseUI;                      // set with the scene
  eng::Ref<GameWinUI> gameWinUI;                  // empty until the mode hands one over
  eng::Ref<GameOverUI> gameOverUI;                // empty until the mode hands one over
};

}  // namespace bubble
