/*
 * Plays a level's solver games one after another in short slices of wall time and sums them up at
 * the end. Start resets the run, and repeated Advance calls carry each finished game from game_
 * into results_ until the count is reached or a layout is refused.
 */
#include "rating/RatingRun.h"

namespace bubble {

namespace {
// Frames of a solver game between looks at the clock: a few milliseconds' worth.
constexpr int32_t kFramesPerLook = 8;
}  // namespace

RatingRun::~RatingRun() = default;

void RatingRun::Start(const LevelLayout& layout, int32_t seeds, const SolverOptions& options) {
  Cancel();
  layout_ = layout;
  options_ = options;
  seeds_ = seeds;
  results_.clear();
  rating_ = LevelRating{};
  rating_.player = options.player;
  state_ = State::Running;
}

RatingRun::State RatingRun::Advance(double seconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (state_ == State::Running) {
    if (gamesDone() >= seeds_) {
      // rating_ is filled before the state turns Done, because gamesDone() then reads
      // rating_.games instead of the emptied results_.
      rating_ = LevelRater::Summarise(std::move(results_), options_.player);
      results_.clear();
      state_ = State::Done;
      break;
    }
    // With no results yet the game gets seed 1, after four results seed 5.
    if (!game_) game_ = std::make_unique<SolverGame>(layout_, static_cast<uint64_t>(gamesDone() + 1), options_);
    if (game_->Advance(kFramesPerLook)) {
      GameResult g = game_->result();
      game_.reset();
      if (!g.played) {
        rating_.error = g.error;
        state_ = State::Failed;
        break;
      }
      results_.push_back(std::move(g));
    }
    if (Clock::now() >= until) break;
  }
  return state_;
}

void RatingRun::Cancel() {
  game_.reset();
  results_.clear();
  state_ = State::Idle;
}

}  // namespace bubble
