// The sprite catalogue shared by the painter, the checker and the contact sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw.h"

namespace art {

// How the game stretches a sprite; the checker holds the pixels to it.
enum class Stretch {
    None,
    NineSlice,  // `param` is the border width on all four sides
    AlongY,     // every column is uniform, so any height works
    AlongX,     // every row is uniform, so any width works
    TileX,      // repeats every `param` pixels along x
};

struct SpriteDef {
    std::string name;  // file name without ".png"
    int width, height;
    std::function<void(Canvas&)> draw;
    Stretch stretch = Stretch::None;
    int param = 0;
};

std::vector<SpriteDef> allSprites();

// Checks that DIR holds every sprite at its size and that stretchable ones
// still stretch cleanly (for hand-edited replacements). Prints each problem.
bool checkSprites(const std::string& dir);

bool writeContactSheet(const std::string& dir, const std::string& sheet, std::string& error);

}  // namespace art
