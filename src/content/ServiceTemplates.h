#pragma once
// The persistent services as authored with the game: their templates, with clips, sources
// and settings set. The boot component creates them once, in this order.
#include "platform/core/GameObject.h"

namespace bubble {

eng::Template LevelLoaderTemplate();
eng::Template AudioManagerTemplate();
eng::Template PrefsTemplate();
eng::Template AppStoreManagerTemplate();
eng::Template SettingsManagerTemplate();

// Creates each service whose instance is still missing, in the boot order. Scenes opened
// straight from the command line use it so that they run without the first scene.
void CreateMissingServices();

}  // namespace bubble
