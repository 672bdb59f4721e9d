#include "platform/app/Script.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/app/CommandLine.h"
#include "platform/storage/Files.h"

namespace eng {
namespace {
struct Command {
  int minArgs, maxArgs;
  Script::Handler handler;
};
std::map<std::string, Command>& Commands() {
  static std::map<std::string, Command> c;
  return c;
}
}  // namespace

void Script::RegisterCommand(const std::string& name, int minArgs, int maxArgs, Handler h) {
  Commands()[name] = {minArgs, maxArgs, std::move(h)};
}

const Script::Handler* Script::FindHandler(const std::string& name) {
  auto it = Commands().find(name);
  return it == Commands().end() ? nullptr : &it->second.handler;
}

std::function<bool(const std::string&, Vec2&)>& Script::ClickLocator() {
  static std::function<bool(const std::string&, Vec2&)> f;
  return f;
}

bool Script::Parse(const std::string& text, std::string& error) {
  events_.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream words(line);
    std::string frameText;
    ScriptEvent e;
    e.line = lineNo;
    words >> frameText >> e.command;
    if (!ParseLong(frameText, e.frame) || e.frame < 0) {
      error = "line " + std::to_string(lineNo) + ": a line starts with a frame number, not '" + frameText + "'";
      return false;
    }
    if (e.command.empty()) {
      error = "line " + std::to_string(lineNo) + ": a command must follow the frame number";
      return false;
    }
    std::getline(words, e.rest);
    size_t rs = e.rest.find_first_not_of(" \t");
    e.rest = rs == std::string::npos ? std::string() : e.rest.substr(rs);
    std::istringstream argWords(e.rest);
    for (std::string w; argWords >> w;) e.args.push_back(w);
    auto it = Commands().find(e.command);
    if (it == Commands().end()) {
      error = "line " + std::to_string(lineNo) + ": unknown command '" + e.command + "'";
      return false;
    }
    int n = static_cast<int>(e.args.size());
    if (e.command != "text" && (n < it->second.minArgs || n > it->second.maxArgs)) {
      error = "line " + std::to_string(lineNo) + ": '" + e.command + "' takes " + std::to_string(it->second.minArgs) +
              (it->second.maxArgs != it->second.minArgs ? " to " + std::to_string(it->second.maxArgs) : "") +
              " arguments, not " + std::to_string(n);
      return false;
    }
    events_.push_back(std::move(e));
  }
  std::stable_sort(events_.begin(), events_.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

bool Script::Load(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!files::ReadAllBytes(path, bytes, error)) {
    error = "cannot read the script " + path + ": " + error;
    return false;
  }
  std::string text(bytes.begin(), bytes.end());
  if (!Parse(text, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace eng
