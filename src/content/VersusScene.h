#pragma once
// The "Versus" scene: two boards side by side, each with its own launcher and HUD, played at
// once by a person and the computer, two people, or two computers.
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

// What the next "Versus" scene plays (the command line, the Modes panel's choice).
void SetVersusSetup(const VersusSetup& setup);
const VersusSetup& CurrentVersusSetup();

void BuildVersusScene();

}  // namespace bubble
