#pragma once
// The engine's log: ordinary and error lines, echoed to stderr and kept for tests and dumps.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LogLine {
  std::string text;
  bool error = false;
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
