#pragma once
// The puzzle game-over panel: the shared panel as it is.
#include "ui/GamePanel.h"

namespace bubble {

class GameOverUILevel : public GameOverUI {};

}  // namespace bubble
