#pragma once
// The "Versus" scene: two boards side by side, each with its own launcher and HUD, played at
// once by a person and the computer, two people, or two computers.
#include "versus/VersusSetup.h"

namespace bubble {

void BuildVersusScene();

}  // namespace bubble
