#pragma once
// The script commands every run has: touches, the mouse, keys, typed text, clicks on
// named widgets, screenshots, dumps and quit. Their arguments are checked when the script
// is read; at their frame they become real input through the backend.
namespace eng {
class Backend;
class Engine;
}  // namespace eng

namespace bubble {
void RegisterBuiltinScriptCommands(eng::Backend& backend, eng::Engine& engine, bool& quit);
}
