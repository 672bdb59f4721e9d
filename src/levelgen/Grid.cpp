/*
 * Reads a board of staggered rows from text, tests it against the level rules and prints it with
 * its groups. One flood fill over the neighbour lists finds both what hangs from the top and what
 * bursts together; only the seeds and the colour test differ. Colour values index the counters
 * directly, so each cell must be negative for empty or below kColours.
 */
#include "levelgen/Grid.h"

#include <algorithm>
#include <sstream>

namespace levelgen {
namespace {

bool Inside(int i, int j) { return i >= 0 && i < kRows && j >= 0 && j < kColumns; }

using Mask = std::array<std::array<bool, kColumns>, kRows>;

// Flood fill over bubbles, from row 0 or from one seed, skipping cells in `removed`.
Mask Fill(const Grid& grid, const std::vector<Cell>& seeds, bool sameColour, const Mask& removed) {
  Mask seen{};
  std::vector<Cell> stack;
  for (const Cell& s : seeds) {
    if (grid[s.i][s.j] >= 0 && !removed[s.i][s.j] && !seen[s.i][s.j]) {
      // Cells are marked when pushed, not when popped, so each enters the stack at most once and
      // the fill ends.
      seen[s.i][s.j] = true;
      stack.push_back(s);
    }
  }
  while (!stack.empty()) {
    Cell c = stack.back();
    stack.pop_back();
    for (const Cell& n : Neighbours(c.i, c.j)) {
      int v = grid[n.i][n.j];
      if (v < 0 || seen[n.i][n.j] || removed[n.i][n.j]) continue;
      // Comparing with the cell being left is enough, since every cell reached so far already has
      // its seed's colour.
      if (sameColour && v != grid[c.i][c.j]) continue;
      seen[n.i][n.j] = true;
      stack.push_back(n);
    }
  }
  return seen;
}

std::vector<Cell> TopRow() {
  std::vector<Cell> top;
  for (int j = 0; j < kColumns; ++j) top.push_back({0, j});
  return top;
}

int Count(const Mask& m) {
  int n = 0;
  for (const auto& row : m) n += static_cast<int>(std::count(row.begin(), row.end(), true));
  return n;
}

}  // namespace

std::vector<Cell> Neighbours(int i, int j) {
  // Even rows reach the rows above and below at j-1 and j; odd rows, shifted right by
  // half a bubble, at j and j+1.
  int lo = (i % 2 == 0) ? j - 1 : j;
  // At (2, 0) lo is -1, so three candidates lie off the board and (2, 1), (1, 0) and (3, 0)
  // remain. The order matters too: RandomBoard picks from this list by index, so another order
  // would draw different boards from the same seeds.
  const Cell candidates[] = {{i, j - 1}, {i, j + 1}, {i - 1, lo}, {i - 1, lo + 1}, {i + 1, lo}, {i + 1, lo + 1}};
  std::vector<Cell> out;
  for (const Cell& c : candidates)
    if (Inside(c.i, c.j)) out.push_back(c);
  return out;
}

bool ParseArt(const std::vector<std::string>& rows, Grid& out, std::string& error) {
  // The grid is filled while the art is read, so after an error in a row it still holds the cells
  // before the bad one.
  for (auto& row : out) row.fill(-1);
  if (rows.size() > static_cast<size_t>(kRows)) {
    error = "more than " + std::to_string(kRows) + " rows";
    return false;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].size() != static_cast<size_t>(kColumns)) {
      error = "row " + std::to_string(i) + " has " + std::to_string(rows[i].size()) + " cells, not " +
              std::to_string(kColumns);
      return false;
    }
    for (int j = 0; j < kColumns; ++j) {
      char ch = rows[i][j];
      if (ch == '.') continue;
      if (ch < '0' || ch >= '0' + kColours) {
        error = "row " + std::to_string(i) + " column " + std::to_string(j) + ": '" + ch + "' is no colour";
        return false;
      }
      out[i][j] = ch - '0';
    }
  }
  return true;
}

Mask Anchored(const Grid& grid) { return Fill(grid, TopRow(), false, Mask{}); }

bool CheckRules(const Grid& grid, std::string& error) {
  // An empty board would pass every test below; RandomBoard relies on this refusal to draw again.
  if (std::all_of(grid[0].begin(), grid[0].end(), [](int v) { return v < 0; })) {
    error = "row 0 is empty, nothing hangs from the top";
    return false;
  }
  for (int i = kFirstFreeRow; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j)
      if (grid[i][j] >= 0) {
        error = "row " + std::to_string(i) + " column " + std::to_string(j) + " must be empty";
        return false;
      }
  Mask anchored = Anchored(grid);
  std::array<int, kColours> counts{};
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      if (grid[i][j] < 0) continue;
      ++counts[grid[i][j]];
      if (!anchored[i][j]) {
        error = "row " + std::to_string(i) + " column " + std::to_string(j) + " floats";
        return false;
      }
    }
  // The counts are complete here, because the loop above returns early only on a floating bubble.
  // A colour that is absent passes; one with 1 or 2 bubbles does not.
  for (int c = 0; c < kColours; ++c)
    if (counts[c] > 0 && counts[c] < 3) {
      error = "colour " + std::to_string(c) + " has only " + std::to_string(counts[c]) + " bubbles";
      return false;
    }
  return true;
}

std::string Describe(const Grid& grid) {
  std::ostringstream out;
  int last = 0;
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j)
      if (grid[i][j] >= 0) last = i;
  for (int i = 0; i <= last; ++i) {
    // A cell prints two characters wide, so one extra space shifts an odd row by half a bubble.
    out << "  " << (i % 2 ? " " : "");
    for (int j = 0; j < kColumns; ++j) out << (grid[i][j] < 0 ? '.' : static_cast<char>('0' + grid[i][j])) << ' ';
    out << '\n';
  }
  std::array<int, kColours> counts{};
  for (const auto& row : grid)
    for (int v : row)
      if (v >= 0) ++counts[v];
  out << "  colours:";
  for (int c = 0; c < kColours; ++c)
    if (counts[c]) out << ' ' << c << 'x' << counts[c];
  out << "\n  groups (size -> falls):";
  Mask grouped{};
  int before = Count(Anchored(grid));
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      if (grid[i][j] < 0 || grouped[i][j]) continue;
      Mask group = Fill(grid, {{i, j}}, true, Mask{});
      // Marks the whole group so that its other cells do not report it again; the group is named
      // by its first cell in row order.
      for (int a = 0; a < kRows; ++a)
        for (int b = 0; b < kColumns; ++b) grouped[a][b] = grouped[a][b] || group[a][b];
      int size = Count(group);
      if (size < 2) continue;
      // With 20 bubbles hanging, a group of 3 and 15 still reached from the top without it, 2
      // fall. This holds for a group that itself hangs, as every bubble does on a board that
      // passes CheckRules.
      int falls = before - size - Count(Fill(grid, TopRow(), false, group));
      out << ' ' << grid[i][j] << '@' << i << ',' << j << ':' << size;
      if (falls > 0) out << "->" << falls;
    }
  out << '\n';
  return out.str();
}

}  // namespace levelgen
