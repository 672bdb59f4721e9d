/*
 * Funnels Info and Error through Add, which drops the line while the current engine is silent and
 * otherwise stores it in one process-wide list, tagged with the engine's serial, and echoes it to
 * stderr if echo is on.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/Engine.h"

namespace eng {
namespace {
std::vector<LogLine>& Store() {
  static std::vector<LogLine> lines;
  return lines;
}
bool g_echo = true;
constexpr size_t kMaxLines = 5000;  // a long session must not grow without bound

void Add(std::string_view text, bool error) {
  if (Engine::Exists() && Engine::Get().silentLog) return;
  auto& lines = Store();
  // Drops the oldest tenth, 500 of 5000 lines, in one go, so the remaining lines are not shifted
  // on every later call.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 10);
  lines.push_back({std::string(text), error, Engine::Exists() ? Engine::Get().serial() : 0});
  if (g_echo) std::fprintf(stderr, "%s%.*s\n", error ? "error: " : "", static_cast<int>(text.size()), text.data());
}
}  // namespace

void Log::Info(std::string_view text) { Add(text, false); }
void Log::Error(std::string_view text) { Add(text, true); }
const std::vector<LogLine>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
void Log::SetEcho(bool echo) { g_echo = echo; }
bool Log::Contains(std::string_view text, bool errorsOnly) {
  for (const auto& l : Store())
    if ((!errorsOnly || l.error) && l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace eng
