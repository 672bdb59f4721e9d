#pragma once
// The hint: the shot the planner would take on the board as it stands, for the bubble ready
// to fire. It sees what the player sees (the ready and the next bubble) and nothing more; it
// does not swap them, so the hint is an aim the player can take at once.
#include <cstdint>

#include "solver/ShotPlanner.h"

namespace bubble {

class BubbleShooterBase;

class ShotHint {
 public:
  // `missesBeforeShift`: misses left before the board comes down (0 or less: the rules say
  // nothing). Nothing found (no bubble ready) gives found == false.
  static ShotChoice Ask(BubbleShooterBase& board, int32_t missesBeforeShift);
};

}  // namespace bubble
