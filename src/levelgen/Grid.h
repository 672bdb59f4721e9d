#pragma once
// The board as the level designer sees it: 12 rows of 8 cells, -1 for empty, 0-5 for a
// colour. Odd rows sit half a bubble to the right, which decides who touches whom.
#include <array>
#include <string>
#include <vector>

namespace levelgen {

// The play scenes' board (levels/BoardLayout.h; the daily puzzle checks they agree).
constexpr int kRows = 12;
constexpr int kColumns = 8;
constexpr int kColours = 6;
// The bottom rows stay clear so the first shots have room before the losing line.
constexpr int kFirstFreeRow = kRows - 2;

using Grid = std::array<std::array<int, kColumns>, kRows>;

struct Cell {
  int i = 0, j = 0;
};

// Cells touching (i, j) that lie on the board.
std::vector<Cell> Neighbours(int i, int j);

// Parses text art: up to kRows lines of kColumns characters, '.' empty, '0'-'5' a colour.
// Missing lines at the bottom are empty.
bool ParseArt(const std::vector<std::string>& rows, Grid& out, std::string& error);

// Every rule a packaged level keeps; the first broken one is described in `error`.
bool CheckRules(const Grid& grid, std::string& error);

// Cells still hanging from row 0 through any chain of neighbours.
std::array<std::array<bool, kColumns>, kRows> Anchored(const Grid& grid);

// The board drawn with odd rows shifted, and for every same-colour group of two or more
// its size and how many bubbles would fall if it burst: what a designer tunes by.
std::string Describe(const Grid& grid);

}  // namespace levelgen
