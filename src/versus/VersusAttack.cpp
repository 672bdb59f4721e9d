#include "versus/VersusAttack.h"

#include <algorithm>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"

namespace bubble::versus {

int32_t BubblesSent(int32_t burst, int32_t fallen) {
  return std::max(0, fallen - kFreeFalls) + (burst >= kBigBurst ? 1 : 0);
}

uint32_t AttackDice::Below(uint32_t n) {
  if (n == 0) return 0;
  // splitmix64, as the game's own sequence: the same on every platform.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<uint32_t>(z % n);
}

namespace {

bool Occupied(const Bubble* b) { return b && b->BubbleType() >= 0; }

Index2D Cell(int32_t i, int32_t j) {
  Index2D c;
  c.i = i;
  c.j = j;
  return c;
}

}  // namespace

std::vector<Index2D> FreeCellsNextToBubbles(const BubbleShooterBase& board) {
  std::vector<Index2D> cells;
  for (int32_t i = board.numberOfRows - 1; i >= 0; --i)
    for (int32_t j = 0; j < board.numberOfColumns; ++j) {
      const Bubble* cell = board.GetBubbleAt(i, j);
      if (!cell || Occupied(cell)) continue;
      const std::vector<Bubble*> around = board.GetNeighbors(cell);
      if (i == 0 || std::any_of(around.begin(), around.end(), [](const Bubble* n) { return Occupied(n); }))
        cells.push_back(Cell(i, j));
    }
  return cells;
}

int32_t AttachIncoming(BubbleShooterBase& board, int32_t count, AttackDice& dice) {
  int32_t placed = 0;
  while (placed < count) {
    const std::vector<int32_t> colors = board.GetRemainingColors();
    std::vector<Index2D> cells = FreeCellsNextToBubbles(board);
    if (colors.empty() || cells.empty()) break;
    // The cells that hang on now, the lowest row first and each row's in a random order;
    // only once they are all taken do the bubbles hang from the ones just placed.
    for (size_t first = 0; first < cells.size();) {
      size_t end = first;
      while (end < cells.size() && cells[end].i == cells[first].i) ++end;
      // Counted by what is left of the row (the same draws as walking it from the front), which
      // also keeps GCC's loop analysis from imagining an index that wraps.
      for (size_t left = end - first; left > 1; --left) {
        const size_t k = end - left;
        std::swap(cells[k], cells[k + dice.Below(static_cast<uint32_t>(left))]);
      }
      first = end;
    }
    for (size_t k = 0; k < cells.size() && placed < count; ++k, ++placed)
      board.SetBubbleType(board.GetBubbleAt(cells[k].i, cells[k].j), colors[dice.Below(static_cast<uint32_t>(colors.size()))]);
  }
  return placed;
}

void Snapshot(const BubbleShooterBase& board, std::vector<int32_t>& out) {
  out.resize(static_cast<size_t>(std::max(0, board.numberOfRows * board.numberOfColumns)));
  size_t k = 0;
  for (int32_t i = 0; i < board.numberOfRows; ++i)
    for (int32_t j = 0; j < board.numberOfColumns; ++j) {
      const Bubble* b = board.GetBubbleAt(i, j);
      out[k++] = b ? b->BubbleType() : -1;
    }
}

ShotTakes WhatTheShotTakes(BubbleShooterBase& board, const std::vector<int32_t>& before) {
  ShotTakes out;
  // The shot's cell: the one taken now that was free before it landed.
  for (int32_t i = 0; i < board.numberOfRows; ++i)
    for (int32_t j = 0; j < board.numberOfColumns; ++j) {
      const size_t at = static_cast<size_t>(i * board.numberOfColumns + j);
      if (at >= before.size() || before[at] >= 0 || !Occupied(board.GetBubbleAt(i, j))) continue;
      const BubbleShooterBase::Cluster group = board.FindCluster(i, j, true, true, false);
      if (group.size() < 3) continue;
      out.burst = static_cast<int32_t>(group.size());
      for (const Bubble* b : group) out.cells.push_back(Cell(b->IndexI, b->IndexJ));
      for (const BubbleShooterBase::Cluster& falling : board.FloatingClustersWithout(group)) {
        out.fallen += static_cast<int32_t>(falling.size());
        for (const Bubble* b : falling) out.cells.push_back(Cell(b->IndexI, b->IndexJ));
      }
      return out;
    }
  return out;
}

bool AllCleared(const BubbleShooterBase& board, const ShotTakes& takes) {
  return std::none_of(takes.cells.begin(), takes.cells.end(),
                      [&](const Index2D& c) { return Occupied(board.GetBubbleAt(c.i, c.j)); });
}

int32_t BubblesOnBoard(const BubbleShooterBase& board) {
  int32_t n = 0;
  for (int32_t i = 0; i < board.numberOfRows; ++i)
    for (int32_t j = 0; j < board.numberOfColumns; ++j) n += Occupied(board.GetBubbleAt(i, j)) ? 1 : 0;
  return n;
}

}  // namespace bubble::versus
