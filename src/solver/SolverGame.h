#pragma once
// One puzzle game played to its end by the shot planner (or the person model, which uses it), on the real board in an engine of
// its own: the board scene every play scene builds, the puzzle rules with the game's move
// count, the real flight, bursts, falls and launcher reloads. Only the clock is the
// solver's: frames of 1/60 s while a shot flies (as a headless game flies it), long frames
// while the board settles.
//
// The engine is a process-wide single instance, so a game cannot be played while another
// engine runs (the editor rates a layout in a separate process).
#include <cstdint>
#include <string>
#include <vector>

#include "levels/LevelLayout.h"
#include "solver/PersonModel.h"

namespace bubble {

struct GameResult {
  bool played = false;  // false: the layout was refused or an engine was running (see error)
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
  static GameResult Play(const LevelLayout& layout, uint64_t seed, const SolverOptions& options = {});
};

}  // namespace bubble
