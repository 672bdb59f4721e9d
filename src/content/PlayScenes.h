#pragma once
// The two play scenes: "LevelBased" (numbered puzzle levels) and "Survival".
#include <optional>

#include "levels/LevelLayout.h"

namespace bubble {

void BuildLevelBasedScene();
void BuildSurvivalScene();

// The command line's choices for the first puzzle scene: a built-in level number, or a level
// image from anywhere (a designer's quick try).
void SetStartLevel(int level);
void SetPlayFileLayout(std::optional<LevelLayout> layout);

}  // namespace bubble
