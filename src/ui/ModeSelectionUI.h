#pragma once
// The mode selection panel of the main menu: puzzle levels or survival.
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace bubble {

class ModeSelectionUI : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ui;  // the panel's visible root
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  eng::Ref<eng::Animator> anim;  // on the panel's own object, looked up at start

  void Start() override;
  void PuzzleBtn_OnClick();
  void SurvivalBtn_OnClick();
  void CloseBtn_OnClick();
  void ShowModeSelection();
  void HideModeSelection();
  void HideAnim_OnEnded();
  void PlaySwooshSound();
  // Open, or still sliding out.
  bool IsShown() const { return ui && ui->activeSelf(); }

  bool OnMessage(std::string_view name) override;
};

}  // namespace bubble
