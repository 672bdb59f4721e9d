#pragma once
// The home screen: starts the menu music and answers the menu's buttons. Escape closes an open
// panel, as a desktop player expects.
#include "platform/core/GameObject.h"

namespace bubble {

class ModeSelectionUI;
class SettingsUI;

class MainMenu : public eng::Component {
 public:
  eng::Ref<ModeSelectionUI> modeSelectionUI;
  eng::Ref<SettingsUI> settingsUI;

  void Start() override;
  void Update() override;
  void PlayBtn_OnClick();
  void SettingsBtn_OnClick();
  // The menu's Modes button opens the mode selection panel.
  void ModesBtn_OnClick();
  // Shown only when the game has a level editor scene.
  void EditorBtn_OnClick();
};

}  // namespace bubble
