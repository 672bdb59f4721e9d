#include "app/GameScriptCommands.h"

#include "app/BuiltinScriptCommands.h"
#include "app/ControlScriptCommands.h"
#include "launcher/LauncherScriptCommands.h"
#include "solver/EditorRateTool.h"

namespace bubble {

void RegisterGameScriptCommands(eng::Backend& backend, eng::Engine& engine, bool& quit, RecordReplayBackend& tap,
                                const PlayerModel& autoplayer, uint64_t seed) {
  RegisterBuiltinScriptCommands(backend, engine, quit);
  RegisterLauncherScriptCommands(backend);
  RegisterAutoPlayScriptCommand(backend, autoplayer, seed);
  RegisterControlScriptCommands(backend, tap);
  EditorRateTool::RegisterScriptCommands();
}

}  // namespace bubble
