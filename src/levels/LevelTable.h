#pragma once
// The packaged level table, Data/Levels/levels.tsv: one line per built-in level, line by line
// in level order, tab-separated, '#' lines are comments:
//
//   number  name  three-star shots  two-star shots  person wins  solver wins  games
//   1       Warm-up  6  7  40  40  40
//
// A clear in at most the three-star shots earns three stars, in at most the two-star shots
// two, any other clear one. The thresholds are the careful player's (the person model's)
// 25th percentile and median of shots in won games; the wins are out of `games` seeds for the
// person model and the solver. tools/levelgen writes the names, "bubblecomb --rate-levels
// --write-table" the measured columns; "-" stands for a figure not measured yet.
// This file only reads and writes the text; LevelNames serves the packaged table.
#include <cstdint>
#include <string>
#include <vector>

namespace bubble {

struct LevelTableRow {
  int32_t number = 0;
  std::string name;
  int32_t threeStarShots = 0;  // 0: not measured
  int32_t twoStarShots = 0;
  int32_t personWins = -1;  // -1: not measured
  int32_t solverWins = -1;
  int32_t games = 0;

  bool HasThresholds() const { return threeStarShots > 0 && twoStarShots >= threeStarShots; }
  // Stars for a clear in this many shots: 3, 2 or 1 (1 while the level has no thresholds).
  int32_t Stars(int32_t shots) const;
};

class LevelTable {
 public:
  static constexpr const char* kAssetPath = "Data/Levels/levels.tsv";
  static constexpr const char* kHeader =
      "# number\tname\tthree-star shots\ttwo-star shots\tperson wins\tsolver wins\tgames\n";

  // Lines that are not comments become rows; a line without a name, or whose number is not the
  // next one, is skipped and counted in `problems` (a damaged table still names the rest).
  static std::vector<LevelTableRow> Parse(const std::string& text, std::vector<std::string>* problems = nullptr);
  static std::string Format(const std::vector<LevelTableRow>& rows);
};

}  // namespace bubble
