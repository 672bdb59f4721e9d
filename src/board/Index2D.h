#pragma once
// A grid cell as the board's position-to-cell conversion gives it: row i (0 = top) and
// column j (0 = left). Never clamped, so it may lie outside the grid; callers test it.
#include <cstdint>

namespace bubble {

struct Index2D {
  int32_t i = 0;
  int32_t j = 0;
  Index2D() = default;
};

}  // namespace bubble
