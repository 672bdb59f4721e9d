#pragma once
// The built-in puzzle levels, easiest first: level N is entry N-1.
#include <string>
#include <vector>

namespace levelgen {

struct LevelArt {
  const char* name;               // the level's short title, written to the level table levels.tsv
  std::vector<std::string> rows;  // top row first; '.' empty, '0'-'5' a colour
};

const std::vector<LevelArt>& Levels();

}  // namespace levelgen
