#pragma once
// What the HUD's three panels (win, game over, pause) have in common: a visible root that goes
// dark at start, a show clip that lights it and slides the window in, a hide clip whose end
// event switches the root off again, the swoosh as they move and the home button.
#include <functional>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace bubble {

class GamePanel : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::Ref<eng::GameObject> ui;  // set with the scene
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  eng::Ref<eng::Animator> anim;  // looked up at start

  void Start() override;
  bool OnMessage(std::string_view name) override;

  // Lights the root and plays the show clip (also before the panel's first frame).
  void Show();
  void Hide();
  // The visible root is on: the panel is up or on its way in or out.
  bool IsShown() const { return ui && ui->activeSelf(); }
  virtual void HideAnim_OnEnded();
  // The button plays its sound and leads to the main menu.
  virtual void HomeBtn_OnClick();
  void PlaySwooshSound();
};

// The end-of-game panels wait for the mode to say what their button does; nothing in the game
// hides them: they go with their scene.
class GameWinUI : public GamePanel {
 public:
  eng::Ref<eng::Button> restartBtn;  // set with the scene
  void SetRestartBtnAction(Action action);
};

class GameOverUI : public GamePanel {
 public:
  eng::Ref<eng::Button> retryBtn;  // set with the scene
  void SetRetryBtnAction(Action action);
};

}  // namespace bubble
