#include "ui/ModeSelectionUI.h"

#include "ui/PanelPattern.h"

#include "levels/LevelLoader.h"
#include "services/AudioManager.h"
#include "services/LoadingManager.h"

namespace bubble {

using namespace eng;

namespace {
void ButtonSound() {
  if (AudioManager* am = AudioManager::Instance()) am->PlayBtnSound();
}
}  // namespace

void ModeSelectionUI::Start() {
  anim = GetComponent<Animator>();
  if (ui) ui->SetActive(false);
}

void ModeSelectionUI::PuzzleBtn_OnClick() {
  ButtonSound();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->GoToLevelSelection();
  });
}

void ModeSelectionUI::SurvivalBtn_OnClick() {
  ButtonSound();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->StartSurvivalGame();
  });
}

void ModeSelectionUI::CloseBtn_OnClick() {
  ButtonSound();
  HideModeSelection();
}

void ModeSelectionUI::ShowModeSelection() {
  if (!ui) return;
  ui->SetActive(true);
  if (anim && showClip) anim->Play(showClip->name);
}

void ModeSelectionUI::HideModeSelection() {
  // Without a hide clip nothing would ever raise the end event: close at once.
  if (!anim || !hideClip) {
    HideAnim_OnEnded();
    return;
  }
  anim->Play(hideClip->name);
}

void ModeSelectionUI::HideAnim_OnEnded() {
  if (ui) ui->SetActive(false);
}

void ModeSelectionUI::PlaySwooshSound() {
  if (AudioManager* am = AudioManager::Instance()) am->PlaySwooshSound();
}

bool ModeSelectionUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

}  // namespace bubble
