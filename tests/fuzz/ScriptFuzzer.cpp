// Any text as a timed input script, read with every command the game registers: the reader
// accepts it or refuses it naming a line, and what it accepts is in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/GameScriptCommands.h"
#include "app/RecordReplayBackend.h"
#include "platform/app/Numbers.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessBackend.h"

namespace {
bool RegisterOnce() {
  static eng::Engine engine;
  static eng::HeadlessBackend backend(64, 64, false);
  static bubble::RecordReplayBackend clock(backend);
  static bool quit = false;
  bubble::RegisterGameScriptCommands(engine, quit, clock);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = RegisterOnce();
  (void)registered;
  eng::Script script;
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!script.Parse(text, error)) {
    if (error.rfind("line ", 0) != 0 || !script.events().empty()) std::abort();
    return 0;
  }
  long last = 0;
  for (const auto& e : script.events()) {
    if (e.frame < last || e.frame > eng::kMaxFrames || e.line < 1) std::abort();
    if (!eng::Script::FindHandler(e.command)) std::abort();
    last = e.frame;
  }
  return 0;
}
