#pragma once
// The mode selection panel of the main menu: puzzle levels, survival, or a versus match
// against the computer at one of three strengths or a second player.
#include <array>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "versus/VersusMatch.h"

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
  void VersusBtn_OnClick();
  // EASY, NORMAL, HARD or 2 PLAYERS: who the versus match is against (NORMAL at first).
  void OpponentBtn_OnClick(VersusSeat opponent);
  VersusSeat opponent = VersusSeat::CpuNormal;
  // The four choices in the order above; the chosen one stands out.
  std::array<eng::Ref<eng::GameObject>, 4> opponentBtns;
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
