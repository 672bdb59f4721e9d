/*
 * Keeps the settings panel's buttons in step with Prefs. A click changes the preference first,
 * then the faces are redrawn from Prefs, so the panel holds no switch state of its own. Faces are
 * drawn at start, after each change made here and after an import, but not on opening: code that
 * changes a preference elsewhere must call UpdateSwitches or UpdateSoundBtn itself.
 */
#include "ui/SettingsUI.h"

#include "services/PanelPattern.h"

#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "services/Haptics.h"
#include "services/Prefs.h"
#include "ui/ProgressTransfer.h"

namespace bubble {

using namespace eng;

void SettingsUI::Start() {
  anim = GetComponent<Animator>();
  if (ui) ui->SetActive(false);
  UpdateSoundBtn();
  UpdateSwitches();
}

namespace {
// Does nothing for a missing button, such as the vibration switch on a device without it. The
// label and its shadow are separate texts, so both must change or the old word would show behind
// the new one.
void ShowSwitch(GameObject* btn, bool on, const SpritePtr& onSprite, const SpritePtr& offSprite) {
  if (!btn) return;
  if (auto* face = btn->GetComponent<UIImage>()) face->sprite = on ? onSprite : offSprite;
  for (const char* part : {"LabelBox/Label", "LabelBox/Shadow"})
    if (Transform* t = btn->transform().Find(part))
      if (auto* label = t->gameObject()->GetComponent<UIText>()) label->text = on ? "ON" : "OFF";
}
}  // namespace

void SettingsUI::ExportBtn_OnClick() {
  PlayButtonClick();
  progresstransfer::Export();
}

void SettingsUI::ImportBtn_OnClick() {
  PlayButtonClick();
  // The player answers the import question later, when the panel may be gone, so the callback
  // holds a Ref and checks it before redrawing.
  Ref<SettingsUI> self(this);
  progresstransfer::AskAndImport([self] {
    if (!self) return;
    self->UpdateSoundBtn();
    self->UpdateSwitches();
  });
}

void SettingsUI::UpdateSwitches() {
  Prefs* prefs = Prefs::Instance();
  if (!prefs) return;
  ShowSwitch(previewBtn.get(), prefs->IsLandingPreviewOn(), switchOnSprite, switchOffSprite);
  ShowSwitch(motionBtn.get(), prefs->IsReducedMotionOn(), switchOnSprite, switchOffSprite);
  ShowSwitch(vibrationBtn.get(), prefs->IsVibrationOn(), switchOnSprite, switchOffSprite);
}

// Takes a getter and setter of Prefs, so one routine serves all three switches. A switch that is
// on reads true, is set to false, and UpdateSwitches then shows OFF.
void SettingsUI::FlipSwitch(bool (Prefs::*isOn)() const, void (Prefs::*set)(bool)) {
  Prefs* prefs = Prefs::Instance();
  if (!prefs) return;
  PlayButtonClick();
  (prefs->*set)(!(prefs->*isOn)());
  UpdateSwitches();
}

void SettingsUI::PreviewBtn_OnClick() { FlipSwitch(&Prefs::IsLandingPreviewOn, &Prefs::SetLandingPreview); }
void SettingsUI::MotionBtn_OnClick() { FlipSwitch(&Prefs::IsReducedMotionOn, &Prefs::SetReducedMotion); }
void SettingsUI::VibrationBtn_OnClick() {
  FlipSwitch(&Prefs::IsVibrationOn, &Prefs::SetVibration);
  haptics::Burst();  // switched on: the player feels what it means
}

void SettingsUI::UpdateSoundBtn() {
  Prefs* prefs = Prefs::Instance();
  if (!soundBtnImg || !prefs) return;
  soundBtnImg->sprite = prefs->IsSoundOn() ? soundOnSprite : soundOffSprite;
}

void SettingsUI::SoundBtn_OnClick() {
  AudioManager* am = AudioManager::Instance();
  if (!am) {
    Log::Error("The sound button found no audio service.");
    return;
  }
  // The click starts at the old volume; switching the effects off then cuts it short.
  am->PlayBtnSound();
  am->ToggleMusic();
  am->ToggleSound();
  // The picture is read from Prefs, so it must be refreshed after the sound has been toggled.
  UpdateSoundBtn();
}

void SettingsUI::CloseBtn_OnClick() {
  PlayButtonClick();
  HideSettings();
}

void SettingsUI::ShowSettings() {
  if (ui) panel::Show(ui, anim.get(), showClip);
}

void SettingsUI::HideSettings() { panel::HideOrClose(ui, anim.get(), hideClip); }
void SettingsUI::HideAnim_OnEnded() { panel::Deactivate(ui); }
void SettingsUI::PlaySwooshSound() { PlayPanelSwoosh(); }

bool SettingsUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

}  // namespace bubble
