/*
 * Turns a series of solver games into one rating. Rate plays the seeds in order and hands the
 * results to Summarise, which counts wins, picks the worst game and takes shot percentiles. The
 * position of a result stands for its seed, so the order must be kept. Facts measures a layout
 * without playing, and Summary puts a rating into words.
 */
#include "rating/LevelRating.h"

#include <algorithm>
#include <set>

namespace bubble {

LevelRating LevelRater::Rate(const LevelLayout& layout, int32_t seeds, const SolverOptions& options,
                             const std::function<void(int32_t, int32_t)>& progress) {
  std::vector<GameResult> results;
  for (int32_t k = 1; k <= seeds; ++k) {
    GameResult g = SolverGame::Play(layout, static_cast<uint64_t>(k), options);
    // One unplayable game discards those before it: the rating returned holds only the player and
    // the error.
    if (!g.played) {
      LevelRating r;
      r.player = options.player;
      r.error = g.error;
      return r;
    }
    results.push_back(std::move(g));
    if (progress) progress(k, seeds);
  }
  return Summarise(std::move(results), options.player);
}

LevelRating LevelRater::Summarise(std::vector<GameResult> results, const PlayerModel& player) {
  LevelRating r;
  r.player = player;
  std::vector<int32_t> wonShots, allShots;
  uint64_t k = 0;
  for (GameResult& g : results) {
    ++k;
    ++r.games;
    // games already counts this game, so games == wins + 1 holds exactly at the first loss, which
    // sets fewestLeft whatever its starting 0.
    if (!g.won && (r.games == r.wins + 1 || g.bubblesLeft < r.fewestLeft)) r.fewestLeft = g.bubblesLeft;
    allShots.push_back(g.shots);
    if (g.won) {
      ++r.wins;
      wonShots.push_back(g.shots);
    }
    // Worst: a loss beats any win, an early loss a late one, a long win a short one.
    const bool worse = r.games == 1 || (!g.won && (!r.worstLost || g.shots < r.worstShots)) ||
                       (g.won && !r.worstLost && g.shots > r.worstShots);
    // The comparisons are strict, so among equally bad games the earliest seed is kept.
    if (worse) {
      r.worstSeed = k;
      r.worstShots = g.shots;
      r.worstLost = !g.won;
    }
    r.results.push_back(std::move(g));
  }
  r.medianShots = Percentile(wonShots.empty() ? allShots : wonShots, 0.5);
  r.quickShots = Percentile(wonShots, 0.25);
  return r;
}

int32_t LevelRater::Percentile(std::vector<int32_t> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // The tiny addend keeps a product that lands just under a whole number from being cut to the
  // rank below. With 5 values, q = 0.25 gives 1.25, so index 1, the second least; q = 1 is held to
  // the last value.
  const size_t k = static_cast<size_t>(q * static_cast<double>(values.size()) + 1e-9);
  return values[std::min(k, values.size() - 1)];
}

LayoutFacts LevelRater::Facts(const LevelLayout& layout) {
  LayoutFacts f;
  std::set<int32_t> colours;
  for (size_t i = 0; i < layout.size(); ++i)
    for (int32_t c : layout[i])
      if (c >= 0) {
        colours.insert(c);
        ++f.bubbles;
        // Rows are visited from the top, so the last assignment is the lowest row with a bubble;
        // empty rows between count, those beneath don't.
        f.rows = static_cast<int32_t>(i) + 1;
      }
  f.colours = static_cast<int32_t>(colours.size());
  return f;
}

std::string LevelRater::Summary(const LevelRating& r) {
  if (!r.error.empty()) return "not played: " + r.error;
  // Adding half of games rounds the percentage to the nearest whole: 2 of 3 gives (200 + 1) / 3 =
  // 67.
  std::string s = r.player.Describe() + ": " + std::to_string(r.wins) + "/" + std::to_string(r.games) + " won (" +
                  std::to_string(r.games ? (100 * r.wins + r.games / 2) / r.games : 0) + "%), median " +
                  std::to_string(r.medianShots) + " shots, worst seed " + std::to_string(r.worstSeed) + ": " +
                  (r.worstLost ? "lost after " : "won in ") + std::to_string(r.worstShots) + " shots";
  return s;
}

}  // namespace bubble
