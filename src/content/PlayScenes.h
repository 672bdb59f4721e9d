#pragma once
// The two play scenes: "LevelBased" (numbered puzzle levels) and "Survival".
#include <functional>
#include <optional>

#include "levels/LevelLayout.h"
#include "modes/DailyManager.h"

namespace bubble {

class BubbleShooterBase;

void BuildLevelBasedScene();
void BuildSurvivalScene();
void BuildDailyScene();
// The daily scenes of the running engine search with these (from SetUpGame).
void SetDailySearch(std::function<DailySearch()> maker);

// What every scene with a board carries besides it: the services (when the scene was opened
// straight from the command line), the popup manager, the UI input dispatcher, the backdrop.
void AddBoardSceneBasics();
// The frame-time overlay of a scene with the side walls: at the bottom right, inside the wall.
void AddFPSDisplayInsideWalls();
// The line along the top of the bottom row: a bubble that settles there ends the game (and
// the editor refuses to save one there).
void AddLosingLine(const BubbleShooterBase& board, float centreX = 0);

// The command line's choices for the first puzzle scene: a built-in level number, or a level
// image from anywhere (a designer's quick try).
void SetStartLevel(int level);
void SetPlayFileLayout(std::optional<LevelLayout> layout);

}  // namespace bubble
