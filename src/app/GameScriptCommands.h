#pragma once
// Every command a script may use in this game, registered in one place: the run and the
// script fuzzer both call this, so the fuzzer reads scripts exactly as the game does.
#include <cstdint>

#include "launcher/AutoPlayer.h"

namespace eng {
class Engine;
}  // namespace eng

namespace bubble {

class RecordReplayBackend;

// The commands' input goes into the tap's queue.
void RegisterGameScriptCommands(eng::Engine& engine, bool& quit, RecordReplayBackend& tap,
                                const PlayerModel& autoplayer = {}, uint64_t seed = 1);

}  // namespace bubble
