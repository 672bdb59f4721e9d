#pragma once
// The daily puzzle: a board drawn from the UTC date by the level designer's rules
// (levelgen::RandomBoard) and kept only when the careful player (the person model) wins it
// 40-80 % of the time over 20 seeds. Candidates are the date's boards 0, 1, 2, ...; the first
// that fits is the day's puzzle. The search is bounded by a number of candidates, not by the
// clock, so that a slow phone and a fast desktop choose the same board; when none of them
// fits, the one nearest to a 60 % win rate is played.
//
// The games are played one per Step(), so a caller that must keep its frames short (the
// browser) can spread the search over frames. The games need an engine of their own
// (SolverGame).
#include <cstdint>
#include <string>

#include "levelgen/DailyDate.h"
#include "levelgen/RandomBoard.h"
#include "levels/LevelLayout.h"
#include "modes/DailyManager.h"

namespace bubble {

struct DailyPuzzle {
  levelgen::DailyDate date;
  levelgen::Grid grid{};
  LevelLayout layout;
  int32_t candidate = 0;  // which of the date's boards this is
  int32_t personWins = 0;
  int32_t games = 0;
  bool fits = false;  // won 40-80 % of the games (false: the nearest after the last candidate)
  int32_t threeStarShots = 0;  // the person's 25th percentile and median of shots in games won
  int32_t twoStarShots = 0;
  int32_t gamesPlayed = 0;  // over every candidate tried: the search's cost
  std::string checksum;     // of the board, 16 hex digits
  std::string error;        // not empty: the games could not be played, and no board was chosen
};

class DailyGenerator {
 public:
  static constexpr int32_t kGames = 20;
  static constexpr int32_t kMinWins = 8;   // 40 %
  static constexpr int32_t kMaxWins = 16;  // 80 %
  static constexpr int32_t kMaxCandidates = 24;

  explicit DailyGenerator(const levelgen::DailyDate& date);
  // Plays one game (or settles the choice); true once the puzzle is chosen.
  bool Step();
  bool Done() const { return done_; }
  const DailyPuzzle& Puzzle() const { return chosen_; }

  // Everything at once.
  static DailyPuzzle Generate(const levelgen::DailyDate& date);
  // The date's candidate k, without playing it.
  static levelgen::Grid Candidate(const levelgen::DailyDate& date, int32_t candidate);
  static LevelLayout ToLayout(const levelgen::Grid& grid);

 private:
  void StartCandidate();
  void Settle(bool fits);

  levelgen::DailyDate date_;
  int32_t candidate_ = -1;
  levelgen::Grid grid_{};
  LevelLayout layout_;
  int32_t played_ = 0, wins_ = 0, gamesPlayed_ = 0;
  std::vector<int32_t> wonShots_;
  DailyPuzzle chosen_;
  int32_t nearest_ = -1;  // how far the nearest candidate so far is from 60 %, in wins
  DailyPuzzle nearestPuzzle_;
  bool done_ = false;
};

// The daily scene's search: a generator for the day, played one game a step.
DailySearch MakeDailySearch();

}  // namespace bubble
