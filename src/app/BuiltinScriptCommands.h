#pragma once
// The script commands every run has: touches, the mouse, keys, typed text, clicks on
// named widgets, screenshots, dumps and quit. Their arguments are checked when the script
// is read; at their frame they become real input, queued with the frame's events.
namespace eng {
class Engine;
class InputQueue;
}  // namespace eng

namespace bubble {
void RegisterBuiltinScriptCommands(eng::InputQueue& input, eng::Engine& engine, bool& quit);
}
