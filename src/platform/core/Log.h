#pragma once
// The process's log: ordinary and error lines, echoed to stderr and kept for tests and dumps.
// Each line notes the engine it came from, so an engine's dump shows its own lines (and
// those written while no engine ran), not another engine's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LogLine {
  std::string text;
  bool error = false;
  uint64_t engine = 0;  // the serial of the engine current when it was written; 0: none
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static const std::vector<LogLine>& Lines();
  static void Clear();
  static void SetEcho(bool echo);  // stderr echo; tests may turn it off
  static bool Contains(std::string_view text, bool errorsOnly = false);
};

}  // namespace eng
