#pragma once
// Script commands for the controls beside touch and for replays:
//   12 pad down|up BUTTON     12 pad axis NAME VALUE     12 pad added|removed
//   12 pad 2 down a           (a number first: which pad; without one, pad 1)
//   12 time SECONDS [waited]  (a recorded window's clock reading for this frame; waited: the
//                             window slept before it, so the frame takes the whole sleep)
// The pad's events are queued with the frame's events like a real controller's.
namespace eng {
class InputQueue;
}

namespace bubble {

class RecordReplayBackend;

void RegisterControlScriptCommands(eng::InputQueue& input, RecordReplayBackend& clock);

}  // namespace bubble
