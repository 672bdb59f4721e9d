#pragma once
// The mode selection panel of the main menu: puzzle levels, survival, a versus match against
// the computer at one of three strengths or a second player, or the daily puzzle with its
// streak and the last seven days' stars.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class ModeSelectionUI : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ui;  // the panel's visible root
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  eng::Ref<eng::Animator> anim;  // on the panel's own object, looked up at start
  // The daily entry, set with the scene: the streak under the button, and the last seven days
  // (today last), each its day of the month over its stars.
  eng::Ref<eng::UIText> streakTxt;
  std::vector<eng::Ref<eng::UIText>> dayLabels;
  std::vector<eng::Ref<eng::UIImage>> dayStars;  // three a day
  eng::SpritePtr starFull, starEmpty;

  void Start() override;
  void PuzzleBtn_OnClick();
  void SurvivalBtn_OnClick();
  void VersusBtn_OnClick();
  // EASY, NORMAL, HARD or 2 PLAYERS: who the versus match is against, as the index of its
  // button in opponentBtns (NORMAL at first); the chosen one stands out.
  void OpponentBtn_OnClick(size_t choice);
  size_t opponent = 1;
  std::array<eng::Ref<eng::GameObject>, 4> opponentBtns;
  // Set with the scene: sets the next versus match up against choice `opponent` (the menu
  // knows the choices only by their buttons).
  std::function<void(size_t opponent)> setUpVersus;
  void DailyBtn_OnClick();
  // Reads the streak and the last days' stars again (the panel shows them as it opens).
  void RefreshDaily();
  // "Streak: 3 days"
  static std::string StreakText(int32_t days);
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
