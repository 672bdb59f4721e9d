/*
 * Registers the pad and time commands. PadEvent parses a pad line both for the check when the
 * script is read and at its frame, when the event is injected into the input queue. A time line
 * queues no input: it sets the clock of the RecordReplayBackend, so a replay sees the recorded
 * readings.
 */
#include "app/ControlScriptCommands.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/RecordReplayBackend.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace bubble {

using namespace eng;

namespace {
// The whole text must be a finite number. The empty test is needed because strtod would stop at
// the end of an empty string and look successful. out is written even on failure.
bool Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(out);
}

// The pad line as an event; false with the reason when it is not one. A number first names
// the pad (1 when none does).
bool PadEvent(const ScriptEvent& line, InputEvent& ev, std::string& err) {
  // Works on a copy so that a leading pad number can be removed and the remaining arguments keep
  // the same indexes with or without it. "pad 2 down a" sets ev.pad to 2 and leaves "down a".
  ScriptEvent e = line;
  const std::string where = "line " + std::to_string(e.line) + ": ";
  if (double n = 0; Number(e.args[0], n)) {
    // The floor comparison refuses fractions such as 1.5. A number alone is refused as well,
    // because args would be empty after the erase and args[0] below would not exist.
    if (n < 1 || n > 99 || n != std::floor(n) || e.args.size() < 2) {
      err = where + "pad N takes a pad number from 1 to 99, then what it did";
      return false;
    }
    ev.pad = static_cast<int>(n);
    e.args.erase(e.args.begin());
  }
  const std::string& what = e.args[0];
  if (what == "removed" || what == "added") {
    if (e.args.size() != 1) { err = where + "pad " + what + " takes nothing more"; return false; }
    ev.type = what == "added" ? InputEvent::Type::PadAdded : InputEvent::Type::PadRemoved;
    return true;
  }
  if (what == "down" || what == "up") {
    PadButton b{};
    if (e.args.size() != 2 || !Input::PadButtonFromName(e.args[1], b)) {
      err = where + "pad down|up takes a button: a, b, x, y, back, guide, start, leftstick, rightstick, "
                    "leftshoulder, rightshoulder, dpup, dpdown, dpleft or dpright";
      return false;
    }
    ev.type = what == "down" ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
    ev.id = static_cast<int>(b);
    return true;
  }
  if (what == "axis") {
    PadAxis a{};
    double v = 0;
    // The count is tested first, which keeps the indexing after it in range. Triggers share the -1
    // to 1 range with the sticks.
    if (e.args.size() != 3 || !Input::PadAxisFromName(e.args[1], a) || !Number(e.args[2], v) || v < -1 || v > 1) {
      err = where + "pad axis takes an axis (leftx, lefty, rightx, righty, lefttrigger, righttrigger) and a "
                    "value from -1 to 1";
      return false;
    }
    ev.type = InputEvent::Type::PadAxis;
    ev.id = static_cast<int>(a);
    ev.value = static_cast<float>(v);
    return true;
  }
  err = where + "pad takes down, up, axis, added or removed";
  return false;
}
}  // namespace

// The handlers hold both references, so input and clock must outlive them. Four arguments is the
// longest pad line: "2 axis leftx 0.5".
void RegisterControlScriptCommands(InputQueue& input, RecordReplayBackend& clock) {
  Script::RegisterCommand("pad", 1, 4, [&input](const ScriptEvent& e, std::string& err) {
    InputEvent ev;
    if (!PadEvent(e, ev, err)) return false;
    input.Inject(ev);
    return true;
  }, [](const ScriptEvent& e, std::string& err) {  // checked when the script is read
    InputEvent ev;
    if (PadEvent(e, ev, err)) return true;
    // Cuts through the first ": ", which ends the "line N: " prefix; later colons in the message
    // stay.
    err = err.substr(err.find(": ") + 2);  // the reader names the line itself
    return false;
  });
  // "time SECONDS [waited]": waited, the recorded window slept before this frame.
  auto readTime = [](const ScriptEvent& e, double& t) {
    return Number(e.args[0], t) && t >= 0 && (e.args.size() == 1 || e.args[1] == "waited");
  };
  Script::RegisterCommand("time", 1, 2, [&clock, readTime](const ScriptEvent& e, std::string& err) {
    double t = 0;
    if (!readTime(e, t)) {
      err = "line " + std::to_string(e.line) + ": time takes the clock's reading in seconds, then maybe 'waited'";
      return false;
    }
    clock.SetClock(t);
    // A second argument can only be "waited" here, since readTime has refused anything else.
    if (e.args.size() == 2) Engine::Get().ResumeAfterWait();
    return true;
  }, [readTime](const ScriptEvent& e, std::string& err) {
    double t = 0;
    if (readTime(e, t)) return true;
    err = "time takes the clock's reading in seconds, then maybe 'waited'";
    return false;
  });
}

}  // namespace bubble
