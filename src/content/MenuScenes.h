#pragma once
// The front-end scenes: the main menu with its settings and mode panels, and the level
// selection. Both carry the boot component, the transition overlay and the frame-time overlay.
#include "platform/core/GameObject.h"

namespace bubble {

void BuildMainMenuScene();
void BuildLevelSelectionScene();

// The persistent transition overlay and one level button, as authored with the game.
eng::Template LoadingOverlayTemplate();
eng::Template LevelItemTemplate();
// The boot component with the service templates set; any scene may carry one.
void AddLoader();
// The frame-time overlay (off until F3 or --fps); any scene may carry one.
void AddFPSDisplay();

}  // namespace bubble
