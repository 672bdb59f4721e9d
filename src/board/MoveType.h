#pragma once
// How a shot ended: it joined a group of at least three of its colour, or it did not
// (a shot lost in a full column counts as unsuccessful too).
namespace bubble {

enum class MoveType : int { SUCCESSFUL = 0, UNSUCCESSFUL = 1 };

}  // namespace bubble
