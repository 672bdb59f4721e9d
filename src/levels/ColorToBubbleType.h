#pragma once
// One row of the colour table: the pixel colour that stands for a bubble type in level
// images, and the tint of that type's burst effect.
#include <cstdint>

#include "platform/anim/Gradient.h"
#include "platform/core/Math.h"

namespace bubble {

struct ColorToBubbleType {
  eng::Color color;
  int32_t bubbleType = -1;
  eng::Gradient bubbleBurstFXGradient;
};

}  // namespace bubble
