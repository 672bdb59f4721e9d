#pragma once
// The game's sections of the state dump that belong to no one component: what the screen
// shows ("ui": the active panels and popups, and every active text label by object name).
#include <string>
#include <vector>

namespace bubble {
void RegisterUiDumpSection();
// The object names of the panels and the popup on screen now, in the dump's order.
std::vector<std::string> ShownPanelNames();
}
