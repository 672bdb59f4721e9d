#pragma once
// What the next "Versus" scene plays: who sits on each side and the match's seed. The command
// line sets it (--versus), and so does the Modes panel's opponent choice.
#include <cstdint>

#include "versus/VersusMatch.h"

namespace bubble {

struct VersusSetup {
  VersusSeat left = VersusSeat::Player;
  VersusSeat right = VersusSeat::CpuNormal;
  uint64_t seed = 1;
  // A headless match between two computers stops once it is decided.
  bool quitWhenOver = false;
};

void SetVersusSetup(const VersusSetup& setup);
const VersusSetup& CurrentVersusSetup();

}  // namespace bubble
