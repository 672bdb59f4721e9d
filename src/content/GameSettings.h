#pragma once
// The game's settings asset: the move counts of the two modes.
#include <memory>

#include "levels/BubbleShooterSettings.h"

namespace bubble {

std::shared_ptr<const BubbleShooterSettings> GameSettingsAsset();

}  // namespace bubble
