/*
 * Hands one input queue, the tap's, to four groups of script commands, so what they inject is
 * delivered and recorded with each frame's events; the rating tool's commands register without it.
 */
#include "app/GameScriptCommands.h"

#include "app/BuiltinScriptCommands.h"
#include "app/ControlScriptCommands.h"
#include "app/RecordReplayBackend.h"
#include "launcher/LauncherScriptCommands.h"
#include "editor/EditorRateTool.h"

namespace bubble {

void RegisterGameScriptCommands(eng::Engine& engine, bool& quit, RecordReplayBackend& tap, const PlayerModel& autoplayer,
                                uint64_t seed) {
  RegisterBuiltinScriptCommands(tap.input(), engine, quit);
  RegisterLauncherScriptCommands(tap.input());
  RegisterAutoPlayScriptCommand(tap.input(), autoplayer, seed);
  RegisterControlScriptCommands(tap.input(), tap);
  EditorRateTool::RegisterScriptCommands();
}

}  // namespace bubble
