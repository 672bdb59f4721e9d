#pragma once
// The level editor scene ("LevelEditor"): the board in edit mode with its palette, the
// launcher for test play, and the panel across the top strip.
namespace bubble {

void BuildLevelEditorScene();

}  // namespace bubble
