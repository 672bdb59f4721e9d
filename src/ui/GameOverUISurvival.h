#pragma once
// The survival game-over panel also shows the run's score and the best score.
#include "ui/GamePanel.h"
#include "ui/SurvivalScoreLines.h"

namespace bubble {

class GameOverUISurvival : public GameOverUI, public SurvivalScoreLines {};

}  // namespace bubble
