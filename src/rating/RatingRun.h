#pragma once
// A level's rating as the command line's --rate-level makes it (seeds 1 .. K, the same games,
// the same numbers), played a slice at a time beside the running game: each solver game has
// an engine of its own, and Advance plays on for a stretch of wall time and returns, so the
// editor's frames go on and its dialog shows the count meanwhile.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "rating/LevelRating.h"
#include "rating/SolverGame.h"

namespace bubble {

class RatingRun {
 public:
  enum class State { Idle, Running, Done, Failed };

  RatingRun() = default;
  ~RatingRun();
  RatingRun(const RatingRun&) = delete;
  RatingRun& operator=(const RatingRun&) = delete;

  void Start(const LevelLayout& layout, int32_t seeds, const SolverOptions& options);
  // Plays for about `seconds` (at least one frame of a game) and says where the rating stands.
  State Advance(double seconds);
  // Drops the game in play; the state goes back to Idle.
  void Cancel();

  State state() const { return state_; }
  int32_t gamesDone() const { return state_ == State::Done ? rating_.games : static_cast<int32_t>(results_.size()); }
  int32_t games() const { return seeds_; }
  // Done: the rating of the games played; Failed: its error says why.
  const LevelRating& rating() const { return rating_; }

 private:
  State state_ = State::Idle;
  LevelLayout layout_;
  SolverOptions options_;
  int32_t seeds_ = 0;
  std::unique_ptr<SolverGame> game_;
  std::vector<GameResult> results_;
  LevelRating rating_;
};

}  // namespace bubble
