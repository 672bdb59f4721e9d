#pragma once
// Boards drawn as text for the tests that fire shots over many angles: '.' is an empty cell,
// a digit a bubble of that type; rows not given are empty.
#include <initializer_list>
#include <vector>

#include "board/BubbleShooterBase.h"
#include "levels/BoardLayout.h"

namespace crafted {

inline bubble::LevelLayout Board(std::initializer_list<const char*> rows) {
  bubble::LevelLayout out(bubble::kBoardRows, std::vector<int32_t>(bubble::kBoardColumns, -1));
  size_t i = 0;
  for (const char* row : rows) {
    for (size_t j = 0; j < bubble::kBoardColumns; ++j) out[i][j] = row[j] == '.' ? -1 : row[j] - '0';
    ++i;
  }
  return out;
}

struct Crafted {
  const char* name;
  bubble::LevelLayout layout;
};

inline std::vector<Crafted> Boards() {
  return {
      // A ragged underside: many shots end near the line between two cells.
      {"ragged", Board({"01230123", "1230123.", "230.12..", ".0...3..", "....1...", "........"})},
      // A long column hanging in the middle: shots straight up and banked along its sides
      // stop beside it, anywhere down its length.
      {"column", Board({"....1...", "....2...", "....3...", "....0...", "....1...", "....2...", "....3...",
                        "....0..."})},
      // The left column taken down to the row above the floor: shots that end nearest it go
      // all the way down, into the bottom row (and lose the game).
      {"deep column", Board({"0.......", "1.......", "2.......", "3.......", "0.......", "1.......", "2.......",
                             "3.......", "0.......", "1.......", "2......."})},
      // Bubbles against both walls at different heights: bank shots run along them and graze
      // them at the bounce.
      {"wall huggers", Board({"0......1", "........", "2......3", "........", "0......1", ".......2", "3......."})},
  };
}

}  // namespace crafted
