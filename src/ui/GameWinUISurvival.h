#pragma once
// The survival win panel also shows the run's score and the best score.
#include "ui/GamePanel.h"
#include "ui/SurvivalScoreLines.h"

namespace bubble {

class GameWinUISurvival : public GameWinUI, public SurvivalScoreLines {};

}  // namespace bubble
