#pragma once
// The size of the board in every play scene and in the editor: built-in levels are images of
// exactly this many pixels (one per cell).
namespace bubble {
constexpr int kBoardRows = 12;
constexpr int kBoardColumns = 8;
}  // namespace bubble
