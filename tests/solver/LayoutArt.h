#pragma once
// A layout drawn as text for solver tests: one string a row, a digit a colour, '.' empty.
#include <string>
#include <vector>

#include "levels/BoardLayout.h"
#include "levels/LevelLayout.h"

namespace bubble {

inline LevelLayout Art(const std::vector<std::string>& rows) {
  LevelLayout l(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = 0; j < rows[i].size(); ++j) l[i][j] = rows[i][j] == '.' ? -1 : rows[i][j] - '0';
  return l;
}

}  // namespace bubble
