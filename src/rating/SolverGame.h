#pragma once
// One puzzle game played to its end by the shot planner (or the person model, which uses it), on the real board in an engine of
// its own: the board scene every play scene builds, the puzzle rules with the game's move
// count, the real flight, bursts, falls and launcher reloads. Only the clock is the
// solver's: frames of 1/60 s while a shot flies (as a headless game flies it), long frames
// while the board settles.
//
// The engine is the game's own and may run beside another (the editor rates a layout between
// its own frames): Advance plays a slice of the game and returns, and the engine that was
// current before is current again after every call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "solver/PersonModel.h"

namespace bubble {

struct GameResult {
  bool played = false;  // false: the layout was refused (see error)
  bool won = false;
  int32_t shots = 0;
  std::vector<int32_t> shiftsAt;  // the shot numbers after which the board came down
  int32_t mispredicted = 0;       // shots that took another cell than the planner foresaw (solver only)
  int32_t bubblesLeft = 0;        // on the board when the game ended
  int32_t swaps = 0;
  std::string error;
};

struct SolverOptions {
  bool lookAhead = true;
  int32_t maxShots = 400;
  PlayerModel player;  // the solver, or a person whose hand is seeded from the game's seed
  bool swap = true;    // the launcher's bubbles may be swapped, as a player may
};

class SolverGame {
 public:
  // Sets the game up in its engine (a layout that does not fit ends it at once).
  SolverGame(const LevelLayout& layout, uint64_t seed, const SolverOptions& options = {});
  ~SolverGame();
  SolverGame(const SolverGame&) = delete;
  SolverGame& operator=(const SolverGame&) = delete;

  // Plays on for at most `frames` of the game's engine frames; true once it is over.
  bool Advance(int32_t frames);
  bool Over() const;
  // Complete once Over().
  const GameResult& result() const { return result_; }

  // A whole game at once.
  static GameResult Play(const LevelLayout& layout, uint64_t seed, const SolverOptions& options = {});

 private:
  struct Game;
  std::unique_ptr<Game> game_;
  GameResult result_;
};

}  // namespace bubble
