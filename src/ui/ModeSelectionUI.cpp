#include "ui/ModeSelectionUI.h"

#include "services/PanelPattern.h"

#include "levels/LevelLoader.h"
#include "services/AudioManager.h"
#include "services/LoadingManager.h"

namespace bubble {

using namespace eng;

namespace {
void ButtonSound() {
  PlayButtonClick();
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
  if (ui) panel::Show(ui, anim.get(), showClip);
}

void ModeSelectionUI::HideModeSelection() { panel::HideOrClose(ui, anim.get(), hideClip); }
void ModeSelectionUI::HideAnim_OnEnded() { panel::Deactivate(ui); }
void ModeSelectionUI::PlaySwooshSound() { PlayPanelSwoosh(); }

bool ModeSelectionUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

}  // namespace bubble
