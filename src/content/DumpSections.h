#pragma once
// The game's sections of the state dump that belong to no one component: what the screen
// shows ("ui": the active panels and popups, and every active text label by object name).
namespace bubble {
void RegisterUiDumpSection();
}
