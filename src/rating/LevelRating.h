#pragma once
// A level's rating: the solver plays it with a run of seeds and sums up how it went.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "rating/SolverGame.h"

namespace bubble {

struct LevelRating {
  int32_t games = 0;
  int32_t wins = 0;
  int32_t medianShots = 0;  // of the games won; of all games when none was won
  int32_t quickShots = 0;   // the 25th percentile of the games won (0 when none was won)
  int32_t fewestLeft = 0;   // the bubbles left by the best lost game (0 when none was lost)
  uint64_t worstSeed = 0;   // the seed lost soonest, or when every game was won the longest win
  int32_t worstShots = 0;
  bool worstLost = false;
  std::string error;  // not empty: the layout could not be played
  std::vector<GameResult> results;
  PlayerModel player;
};

struct LayoutFacts {
  int32_t rows = 0;  // down to the lowest row holding a bubble
  int32_t colours = 0;
  int32_t bubbles = 0;
};

class LevelRater {
 public:
  // Plays seeds 1 .. seeds; progress(done, total) after each game.
  static LevelRating Rate(const LevelLayout& layout, int32_t seeds, const SolverOptions& options = {},
                          const std::function<void(int32_t, int32_t)>& progress = {});
  // The rating of games played with seeds 1 .. results.size(), in that order.
  static LevelRating Summarise(std::vector<GameResult> results, const PlayerModel& player);
  static LayoutFacts Facts(const LevelLayout& layout);
  // "person (aim error 2.5 degrees): 19/20 won (95%), median 14 shots, worst seed 7: lost
  // after 22 shots"
  static std::string Summary(const LevelRating& rating);
  // The value at rank q x count of the sorted values (0 the least): the median of 20 wins is
  // the 11th quickest, the 25th percentile of 40 wins the 11th.
  static int32_t Percentile(std::vector<int32_t> values, double q);
};

}  // namespace bubble
