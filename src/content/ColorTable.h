#pragma once
// The game's colour table: the level image colour and burst tint of each bubble type.
#include <memory>

#include "levels/ColorMappings.h"

namespace bubble {

// Six rows in code order 0..5, matching the packaged sprites bubble_0..bubble_5.
std::shared_ptr<const ColorMappings> GameColorMappings();

}  // namespace bubble
