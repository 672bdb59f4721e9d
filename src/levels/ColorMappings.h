#pragma once
// The colour table. Row k is the row of bubble type k, and no two rows share a colour or a
// code: level reading and writing take the first match, and the board looks a bubble's burst
// gradient up by its type code.
#include <vector>

#include "levels/ColorToBubbleType.h"

namespace bubble {

struct ColorMappings {
  std::vector<ColorToBubbleType> mappings;
};

}  // namespace bubble
