#pragma once
// The attack rules of a versus match, as plain functions over the board: what a shot sends to
// the opponent, and how bubbles sent to a board join it. They change cells through the
// board's own set-up call and decide nothing the board's rules decide (matching, falling,
// the losing line).
#include <cstdint>
#include <vector>

#include "board/Index2D.h"

namespace bubble {

class BubbleShooterBase;

namespace versus {

// Bubbles one shot sends: every fallen bubble beyond the first two, and one more for a burst
// of 6 or more. Bursts alone send nothing else.
constexpr int32_t kFreeFalls = 2;
constexpr int32_t kBigBurst = 6;
int32_t BubblesSent(int32_t burst, int32_t fallen);

// A small seeded sequence for the attacks' colours and cells (the match's own, apart from the
// game's random numbers, so a seeded match repeats).
struct AttackDice {
  uint64_t state = 0;
  uint32_t Below(uint32_t n);  // 0 .. n - 1; 0 when n is 0
};

// The free cells of the active rows that hang on: next to a bubble on the board, or in the
// top row. Lowest row first; left to right within a row.
std::vector<Index2D> FreeCellsNextToBubbles(const BubbleShooterBase& board);

// Puts `count` bubbles on the board, each in a colour drawn from those on it, into the free
// cells that hang on, the lowest first (a row's cells in a random order). The cells are those
// of the board as it stood, so the bubbles spread along the underside of the board rather
// than hang in a chain; only when those are full do they hang from the ones just placed.
// Returns how many were placed (fewer when the board has no colour or no room). The caller
// checks the losing line afterwards.
int32_t AttachIncoming(BubbleShooterBase& board, int32_t count, AttackDice& dice);

// The cells' types, row after row, into `out` (kept between frames: no allocation once sized).
void Snapshot(const BubbleShooterBase& board, std::vector<int32_t>& out);

// What a bursting shot takes off the board: its group and what falls with it, by the board's
// own search, told right after it landed (`before`: the board's snapshot from before).
struct ShotTakes {
  int32_t burst = 0;
  int32_t fallen = 0;
  std::vector<Index2D> cells;  // the group's and the falling bubbles' cells
};
ShotTakes WhatTheShotTakes(BubbleShooterBase& board, const std::vector<int32_t>& before);
// Every cell the shot takes is empty again: the burst and the falls are over.
bool AllCleared(const BubbleShooterBase& board, const ShotTakes& takes);

// Bubbles on the active rows of the board.
int32_t BubblesOnBoard(const BubbleShooterBase& board);

}  // namespace versus
}  // namespace bubble
