#pragma once
// The HUD's answers to the game's moments beside the score: the shots-left counter by the
// launcher (with the board's edge tint that stands in for the shake with reduced motion) and
// the "NEW BEST!" banner.
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;
class NewBestBanner;

// Adds them to the HUD canvas under the panels (build them before the panels); gives the
// banner, which the survival rules hand the best to beat.
NewBestBanner* AddHudFeedback(eng::GameObject* canvas, BubbleShooterBase* board);

}  // namespace bubble
