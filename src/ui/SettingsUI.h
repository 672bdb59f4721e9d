#pragma once
// The settings panel of the main menu. Its sound button switches the music and the sound
// effects together; the button's picture follows the sound switch. Two switches below it turn
// the landing preview and reduced motion on and off, and on a device that can vibrate a third
// turns the vibration on and off; each shows ON or OFF.
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class Prefs;

class SettingsUI : public eng::Component {
 public:
  eng::Ref<eng::GameObject> ui;  // the panel's visible root
  eng::AnimationClipPtr showClip;
  eng::AnimationClipPtr hideClip;
  eng::Ref<eng::UIImage> soundBtnImg;
  eng::SpritePtr soundOnSprite;
  eng::SpritePtr soundOffSprite;
  eng::Ref<eng::Animator> anim;  // on the panel's own object, looked up at start
  // The two switches: a candy button each, whose face and label follow the preference.
  eng::Ref<eng::GameObject> previewBtn;
  eng::Ref<eng::GameObject> motionBtn;
  eng::Ref<eng::GameObject> vibrationBtn;  // none where the device cannot vibrate
  eng::SpritePtr switchOnSprite;
  eng::SpritePtr switchOffSprite;

  void Start() override;
  void SoundBtn_OnClick();
  void CloseBtn_OnClick();
  void ShowSettings();
  void HideSettings();
  void UpdateSoundBtn();
  void PreviewBtn_OnClick();
  void MotionBtn_OnClick();
  void VibrationBtn_OnClick();
  // The progress file in the data folder (ProgressTransfer).
  void ExportBtn_OnClick();
  void ImportBtn_OnClick();
  void UpdateSwitches();
  void HideAnim_OnEnded();
  void PlaySwooshSound();
  bool IsShown() const { return ui && ui->activeSelf(); }

  bool OnMessage(std::string_view name) override;

 private:
  void FlipSwitch(bool (Prefs::*isOn)() const, void (Prefs::*set)(bool));
};

}  // namespace bubble
