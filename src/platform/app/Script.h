#pragma once
// Timed input scripts: one event a line, the frame number first, positions in reference
// screen pixels (1080 x 1920). Blank lines and lines starting with # are ignored.
//   12 touch down|move|up|cancel FINGER X Y
//   12 mouse down|up BUTTON X Y      12 mouse move X Y      12 wheel DY
//   12 key NAME (press, release next frame)   12 keydown NAME   12 keyup NAME
//   12 text SOME TEXT                12 click OBJECTNAME
//   12 screenshot FILE               12 dump FILE            12 quit
// Games may add commands of their own (the puzzle scene adds "shoot DEG").
//
// Every line is checked when the script is read, so a typo on line 900 stops the run at
// once instead of ending a long run with a failure: the frame, the command, its number of
// arguments and, through the command's own check, the arguments themselves.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct ScriptEvent {
  long frame = 0;
  std::string command;
  std::vector<std::string> args;
  std::string rest;  // everything after the command, as typed
  int line = 0;
};

class Script {
 public:
  using Handler = std::function<bool(const ScriptEvent&, std::string& error)>;
  // Runs when the script is read, before any frame: true when the arguments are ones the
  // handler will accept. It must not depend on the scene (a click's target may appear
  // later). Its error needs no line number; the reader adds it.
  using Check = std::function<bool(const ScriptEvent&, std::string& error)>;

  // A command with its number of arguments; the handler runs at the event's frame.
  static void RegisterCommand(const std::string& name, int minArgs, int maxArgs, Handler h, Check check = {});
  static const Handler* FindHandler(const std::string& name);
  // Finds the screen centre of the first active UI element with this object name (set by the UI).
  static std::function<bool(const std::string& name, Vec2& screenCentre)>& ClickLocator();

  // Argument readers for checks and handlers. A number is finite decimal text with nothing
  // after it (no "nan", "inf" or "12px"); an integer is also within [min, max].
  static bool ReadNumber(const std::string& text, float& out);
  static bool ReadInteger(const std::string& text, long min, long max, long& out);

  // The largest script file read, and the frame past which no event may be scheduled (the
  // same cap as --frames).
  static constexpr size_t kMaxBytes = 16u << 20;
  // Events a script may hold (a recorded windowed run writes about 60 a second: over two
  // hours); with the file's own limit it bounds what a script costs.
  static constexpr size_t kMaxEvents = 500000;

  bool Parse(const std::string& text, std::string& error);
  bool Load(const std::string& path, std::string& error);
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  std::vector<ScriptEvent> events_;
};

}  // namespace eng
