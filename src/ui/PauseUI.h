#pragma once
// The pause panel. Its animator runs in real time: the panel comes and goes while game time
// stands still, and the game resumes only once the hide clip has ended.
#include <functional>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace bubble {

class PauseUI : public eng::Component {
 public:
  using Action = std::function<void()>;

  eng::Ref<eng::GameObject> ui;  // set with the scene
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  eng::Ref<eng::Button> restartBtn;
  eng::Ref<eng::Animator> anim;  // looked up at start
  Action resumeAction;           // set each time the panel opens

  void Start() override;
  bool OnMessage(std::string_view name) override;

  void ShowPauseUI(Action pauseAction, Action resumeAction);
  void HidePauseUI();
  void HideAnim_OnEnded();
  // The restart button plays its sound, resumes the game, then runs `action`.
  void SetRestartBtnAction(Action action);
  void ResumeBtn_OnClick();
  void HomeBtn_OnClick();
  void PlaySwooshSound();
};

}  // namespace bubble
