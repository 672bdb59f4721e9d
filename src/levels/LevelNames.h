#pragma once
// The built-in levels' rows of the packaged level table (Data/Levels/levels.tsv, see
// LevelTable): their short titles, shown on the READY banner and in the level selection, and
// their star thresholds.
#include <cstdint>
#include <string>

#include "levels/LevelTable.h"

namespace bubble {

class LevelNames {
 public:
  // The name of built-in level n, or empty when it has none.
  static std::string Get(int32_t levelNumber);
  // "Level 12: Zigzag", or "Level 12" for a level without a name.
  static std::string Title(int32_t levelNumber);
  // Level n's row of the table, or a row with no name and no thresholds when it has none.
  static LevelTableRow Row(int32_t levelNumber);
  // Stars for clearing level n in this many shots (1 for a level without thresholds).
  static int32_t Stars(int32_t levelNumber, int32_t shots) { return Row(levelNumber).Stars(shots); }
};

}  // namespace bubble
