#include "levelgen/RandomBoard.h"

#include <algorithm>
#include <cstdio>

namespace levelgen {
namespace {

// The cell mirrored across the board's middle. Odd rows sit half a bubble to the right, so
// their mirror is one column further left.
int MirrorColumn(int i, int j) { return (i % 2 == 0) ? kColumns - 1 - j : kColumns - 2 - j; }

std::array<int, kColours> Counts(const Grid& grid) {
  std::array<int, kColours> counts{};
  for (const auto& row : grid)
    for (int v : row)
      if (v >= 0) ++counts[v];
  return counts;
}

// Drops what floats and gives every colour of one or two bubbles away to a neighbour's colour
// (or removes the bubble when no neighbour has another colour), until the rules hold.
void Mend(Grid& grid) {
  for (int round = 0; round < 16; ++round) {
    const auto anchored = Anchored(grid);
    for (int i = 0; i < kRows; ++i)
      for (int j = 0; j < kColumns; ++j)
        if (!anchored[i][j]) grid[i][j] = -1;
    const auto counts = Counts(grid);
    bool changed = false;
    for (int i = 0; i < kRows; ++i)
      for (int j = 0; j < kColumns; ++j) {
        const int v = grid[i][j];
        if (v < 0 || counts[v] >= 3) continue;
        int to = -1;
        for (const Cell& n : Neighbours(i, j))
          if (grid[n.i][n.j] >= 0 && grid[n.i][n.j] != v && counts[grid[n.i][n.j]] >= 3) {
            to = grid[n.i][n.j];
            break;
          }
        grid[i][j] = to;
        changed = true;
      }
    if (!changed) return;
  }
}

}  // namespace

uint64_t Dice::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Dice::Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }

Grid RandomBoard(uint64_t seed) {
  Dice dice(seed);
  const int rows = 7 + dice.Below(3);
  const int colourCount = 5;
  std::array<int, kColours> palette{0, 1, 2, 3, 4, 5};
  for (int k = kColours - 1; k > 0; --k) std::swap(palette[k], palette[dice.Below(k + 1)]);
  // How full the picture is: the top row nearly always, lower rows less as they go down.
  const int fill = 85 + dice.Below(20);
  const int patch = 20 + dice.Below(40);  // chance that a bubble takes a neighbour's colour

  Grid grid;
  for (auto& row : grid) row.fill(-1);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      const int m = MirrorColumn(i, j);
      if (m < j && m >= 0) continue;  // drawn with its mirror
      const int chance = i == 0 ? 95 : fill - 4 * i;
      if (dice.Below(100) >= chance) continue;
      int colour = palette[dice.Below(colourCount)];
      if (dice.Below(100) < patch) {
        // A neighbour already drawn: the one to the left or one above.
        std::vector<int> near;
        for (const Cell& n : Neighbours(i, j))
          if ((n.i < i || (n.i == i && n.j < j)) && grid[n.i][n.j] >= 0) near.push_back(grid[n.i][n.j]);
        if (!near.empty()) colour = near[dice.Below(static_cast<int>(near.size()))];
      }
      grid[i][j] = colour;
      if (m >= 0 && m < kColumns) grid[i][m] = colour;
    }
  Mend(grid);
  // A board whose picture came out empty (every bubble floated away) starts again from the
  // next numbers of the same seed, so the seed still names one board.
  std::string error;
  if (!CheckRules(grid, error)) return RandomBoard(dice.Next());
  return grid;
}

uint64_t DailyCandidateSeed(const DailyDate& date, int32_t candidate) {
  // Mixed through the dice so that neighbouring days draw unrelated boards.
  Dice dice(static_cast<uint64_t>(date.DayNumber()) * 0x10001ull + static_cast<uint64_t>(candidate));
  return dice.Next();
}

Grid DailyCandidate(const DailyDate& date, int32_t candidate) { return RandomBoard(DailyCandidateSeed(date, candidate)); }

uint64_t Checksum(const Grid& grid) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (const auto& row : grid)
    for (int v : row) {
      h ^= static_cast<uint64_t>(static_cast<uint8_t>(v + 1));
      h *= 0x100000001B3ull;
    }
  return h;
}

std::string ChecksumText(const Grid& grid) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Checksum(grid)));
  return text;
}

}  // namespace levelgen
