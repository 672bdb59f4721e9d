#pragma once
// The game-over panel; the mode installs what its retry button does.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace bubble {

class GameOverUI : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::Ref<eng::GameObject> ui;  // set with the scene
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  eng::Ref<eng::Button> retryBtn;
  eng::Ref<eng::Animator> anim;  // looked up at start

  void Start() override;
  bool OnMessage(std::string_view name) override;

  void ShowGameOverUI();
  // Nothing in the game hides this panel: it goes with its scene.
  void HideGameOverUI();
  void HideAnim_OnEnded();
  void SetRetryBtnAction(Action action);
  void HomeBtn_OnClick();
  void PlaySwooshSound();
};

}  // namespace bubble
