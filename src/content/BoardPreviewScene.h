#pragma once
// "Board": a board with a built-in level laid out, for looking at levels and the board's
// dump before the play scenes exist around it. --level N picks the level.
namespace bubble {
void SetBoardPreviewLevel(int level);
void BuildBoardPreviewScene();
}  // namespace bubble
