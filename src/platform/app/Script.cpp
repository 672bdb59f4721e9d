/*
 * Turns script text into a list of events ordered by frame, checking each line against the
 * commands registered for the current engine. Load reads the file and passes its text to Parse,
 * which validates the bytes, splits frame, command and arguments, then runs the command's own
 * check. Handlers are only stored and looked up here, not run. Commands must therefore be
 * registered before parsing, on the same engine, or their lines are refused as unknown.
 */
#include "platform/app/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/app/Numbers.h"
#include "platform/core/Engine.h"
#include "platform/storage/Files.h"

namespace eng {
namespace {
struct Command {
  int minArgs, maxArgs;
  Script::Handler handler;
  Script::Check check;
};
// The commands the current engine's game understands (each engine registers its own).
struct Registry {
  std::map<std::string, Command> commands;
  std::function<bool(const std::string&, Vec2&)> clickLocator;
};
std::map<std::string, Command>& Commands() { return Engine::Get().Local<Registry>().commands; }

// A control character in a script is a damaged or binary file, never something typed;
// tabs separate words like spaces.
bool FindControlByte(const std::string& line, unsigned char& found) {
  // Unsigned, so that UTF-8 bytes of 0x80 and up don't turn negative and count as below 0x20.
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      found = c;
      return true;
    }
  return false;
}

// Typed text goes on to text fields, which hold UTF-8; anything else is a wrong encoding.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    // least is the smallest code point that needs this sequence length; a smaller result was
    // encoded with too many bytes.
    uint32_t cp = c, least = 0;
    if (c < 0x80) n = 0;
    else if ((c & 0xe0) == 0xc0) n = 1, cp = c & 0x1f, least = 0x80;
    else if ((c & 0xf0) == 0xe0) n = 2, cp = c & 0x0f, least = 0x800;
    else if ((c & 0xf8) == 0xf0) n = 3, cp = c & 0x07, least = 0x10000;
    else return false;
    // The lead byte and its n followers must all fit in what is left, so the loop below never
    // reads past the end.
    if (s.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xc0) != 0x80) return false;
      // Each follower adds six bits: C3 A9 starts with 3, then 3 * 64 + 0x29 gives 0xE9. C0 80
      // gives 0, below 0x80, and is refused.
      cp = (cp << 6) | (t & 0x3f);
    }
    // Overlong forms, surrogates and code points past Unicode's end.
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += n + 1;
  }
  return true;
}

std::string Hex(unsigned char c) {
  const char* digits = "0123456789abcdef";
  return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

}  // namespace

void Script::RegisterCommand(const std::string& name, int minArgs, int maxArgs, Handler h, Check check) {
  // Registering a name again replaces its limits, handler and check.
  Commands()[name] = {minArgs, maxArgs, std::move(h), std::move(check)};
}

const Script::Handler* Script::FindHandler(const std::string& name) {
  auto it = Commands().find(name);
  // Points into the registry's map, so later registrations of other names leave it valid.
  return it == Commands().end() ? nullptr : &it->second.handler;
}

std::function<bool(const std::string&, Vec2&)>& Script::ClickLocator() {
  return Engine::Get().Local<Registry>().clickLocator;
}

bool Script::ReadNumber(const std::string& text, float& out) {
  // strtof would skip leading blanks, so they are refused first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool Script::ReadInteger(const std::string& text, long min, long max, long& out) {
  long v = 0;
  if (!ParseLong(text, v) || v < min || v > max) return false;
  out = v;
  return true;
}

bool Script::Parse(const std::string& input, std::string& error) {
  events_.clear();
  // Editors on some systems start UTF-8 files with a byte-order mark.
  std::string_view text(input);
  // Left in place, the mark would stick to the first frame number and make it unreadable.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  // Held exactly: no growth slack, and no sorting buffer for events already in order.
  events_.reserve(std::min<size_t>(kMaxEvents, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1));
  // Every failure empties the list, so a refused script leaves no partial events behind.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    events_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Windows line endings leave a carriage return, which the control byte test below would
    // refuse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    unsigned char bad = 0;
    if (FindControlByte(line, bad)) return fail("holds the control byte " + Hex(bad) + "; is this a text file?");
    if (!IsValidUtf8(line)) return fail("is not UTF-8 text");
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    std::istringstream words(line);
    std::string frameText;
    ScriptEvent e;
    e.line = lineNo;
    words >> frameText >> e.command;
    if (!ParseLong(frameText, e.frame) || e.frame < 0)
      return fail("a line starts with a frame number, not '" + frameText + "'");
    if (e.frame > kMaxFrames)
      return fail("frame " + frameText + " is past the last frame a run can have (" + std::to_string(kMaxFrames) + ")");
    if (e.command.empty()) return fail("a command must follow the frame number");
    std::getline(words, e.rest);
    size_t rs = e.rest.find_first_not_of(" \t");
    e.rest = rs == std::string::npos ? std::string() : e.rest.substr(rs);
    // A '#' after a space ends the line's command, as in the README's examples; typed text is
    // taken whole, since a player may type '#'.
    if (e.command != "text") {
      // In "5 7 # note" the cut leaves "5 7 ", trimmed to "5 7"; in "a#b" the '#' follows a letter
      // and stays.
      for (size_t i = 0; i < e.rest.size(); ++i) {
        if (e.rest[i] == '#' && (i == 0 || e.rest[i - 1] == ' ' || e.rest[i - 1] == '\t')) {
          e.rest.erase(i);
          break;
        }
      }
      size_t re = e.rest.find_last_not_of(" \t");
      e.rest.erase(re == std::string::npos ? 0 : re + 1);
    }
    // Split after the cut, so words in a trailing remark don't count as arguments.
    std::istringstream argWords(e.rest);
    for (std::string w; argWords >> w;) e.args.push_back(w);
    auto it = Commands().find(e.command);
    if (it == Commands().end()) return fail("unknown command '" + e.command + "'");
    int n = static_cast<int>(e.args.size());
    // Typed text may hold any number of words, so its registered limits are not applied.
    if (e.command != "text" && (n < it->second.minArgs || n > it->second.maxArgs))
      return fail("'" + e.command + "' takes " + std::to_string(it->second.minArgs) +
                  (it->second.maxArgs != it->second.minArgs ? " to " + std::to_string(it->second.maxArgs) : "") +
                  " arguments, not " + std::to_string(n));
    std::string why;
    // Runs after the count test, so a check may rely on minArgs arguments being there, except for
    // "text".
    if (it->second.check && !it->second.check(e, why)) return fail(why);
    // Tested before adding, so exactly kMaxEvents events still fit.
    if (events_.size() == kMaxEvents)
      return fail("one event more than the " + std::to_string(kMaxEvents) + " a script may hold");
    events_.push_back(std::move(e));
  }
  auto byFrame = [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; };
  // Stable, so events sharing a frame keep the order they have in the script.
  if (!std::is_sorted(events_.begin(), events_.end(), byFrame)) std::stable_sort(events_.begin(), events_.end(), byFrame);
  return true;
}

bool Script::Load(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!files::ReadAllBytes(path, bytes, error, kMaxBytes)) {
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
