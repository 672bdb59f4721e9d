#pragma once
// Script commands for the controls beside touch and for replays:
//   12 pad down|up BUTTON     12 pad axis NAME VALUE     12 pad removed
//   12 time SECONDS [waited]  (a recorded window's clock reading for this frame; waited: the
//                             window slept before it, so the frame takes the whole sleep)
// The pad's events go through the backend like a real controller's.
namespace eng {
class Backend;
}

namespace bubble {

class RecordReplayBackend;

void RegisterControlScriptCommands(eng::Backend& backend, RecordReplayBackend& clock);

}  // namespace bubble
