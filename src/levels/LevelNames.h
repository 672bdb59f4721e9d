#pragma once
// The short titles of the built-in levels, shown on the READY banner and in the level
// selection. They are packaged beside the level images as Data/Levels/names.txt, one line
// per level, line N naming level N (written by tools/levelgen with the images).
#include <cstdint>
#include <string>

namespace bubble {

class LevelNames {
 public:
  // The name of built-in level n, or empty when it has none.
  static std::string Get(int32_t levelNumber);
  // "Level 12: Zigzag", or "Level 12" for a level without a name.
  static std::string Title(int32_t levelNumber);
};

}  // namespace bubble
