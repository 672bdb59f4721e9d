#pragma once
// The rules the built-in levels are ordered and drawn by, checked on the level table's
// measured columns and on the layouts: a careful player (the person model) wins the teaching
// levels almost always and then less and less, evenly, down to a last level a third of
// tries clear; the solver clears every level; and the pictures differ from one another.
// The packaged-level test and "--rate-levels --write-table" both report through these.
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "levels/LevelTable.h"

namespace bubble {

struct CurveRules {
  int32_t teachingLevels = 10;
  double teachingWinRate = 0.95;  // 38 of 40
  double lastLow = 0.30, lastHigh = 0.45;
  double offLine = 0.12;  // the most a level's win rate may stray from the straight line
  double solverLow = 0.90;
  double alike = 0.85;     // two levels sharing this share of their cells are too alike
  int32_t mostBlocks = 10;  // levels whose every row is full (at most one cell empty)
  double hangingShare = 0.5;  // at least this share of levels has gaps in its top row
};

struct CurveReport {
  std::vector<std::string> problems;  // empty: every rule holds
  std::vector<std::string> figures;   // what was measured, for the closing note
};

class LevelCurve {
 public:
  // The win-rate rules on the table's person and solver columns.
  static CurveReport CheckRates(const std::vector<LevelTableRow>& rows, const CurveRules& rules = {});
  // The variety rules on the layouts (level n is layouts[n - 1]).
  static CurveReport CheckVariety(const std::vector<LevelLayout>& layouts, const CurveRules& rules = {});

  // The share of the larger level's cells that the other also fills, the best of the two as
  // drawn, mirrored on the honeycomb, and turned end for end row by row.
  static double Overlap(const LevelLayout& a, const LevelLayout& b);
  static bool IsBlock(const LevelLayout& layout);
  static bool HangsWithGaps(const LevelLayout& layout);
};

}  // namespace bubble
