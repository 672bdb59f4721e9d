#include "ui/MainMenu.h"

#include "levels/LevelLoader.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "services/AudioManager.h"
#include "services/LoadingManager.h"
#include "ui/ModeSelectionUI.h"
#include "ui/SettingsUI.h"

namespace bubble {

using namespace eng;

void MainMenu::Start() {
  // Restarts the menu track from its beginning on every visit.
  if (AudioManager* am = AudioManager::Instance()) am->SetBGMusic(AudioManager::MENU);
  // Play opens the level list, which needs every level read: read them while the menu shows.
  if (LevelLoader* ll = LevelLoader::Instance()) ll->CountAhead();
}

void MainMenu::Update() {
  if (!Actions::BackDown()) return;  // Escape, or the pad's B
  // The settings panel opens above the mode panel, so it closes first.
  if (settingsUI && settingsUI->IsShown())
    settingsUI->CloseBtn_OnClick();
  else if (modeSelectionUI && modeSelectionUI->IsShown())
    modeSelectionUI->CloseBtn_OnClick();
}

void MainMenu::PlayBtn_OnClick() {
  PlayButtonClick();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->GoToLevelSelection();
  });
}

void MainMenu::SettingsBtn_OnClick() {
  PlayButtonClick();
  if (settingsUI) settingsUI->ShowSettings();
}

void MainMenu::ModesBtn_OnClick() {
  PlayButtonClick();
  if (modeSelectionUI) modeSelectionUI->ShowModeSelection();
}

void MainMenu::EditorBtn_OnClick() {
  PlayButtonClick();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->GoToLevelEditor();
  });
}

}  // namespace bubble
