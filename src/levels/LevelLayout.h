#pragma once
// A level as rows of bubble type codes, the top row first; -1 is an empty cell.
#include <cstdint>
#include <vector>

namespace bubble {

using LevelLayout = std::vector<std::vector<int32_t>>;

}  // namespace bubble
