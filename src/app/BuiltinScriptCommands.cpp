/*
 * Registers the script commands for input and run control, and turns their lines into queued input
 * events. Each Read function parses one kind of line into an InputEvent; CheckWith runs it with a
 * throwaway event when the script is read, and the handlers run it again at the line's frame and
 * inject the result. Both passes therefore accept the same lines. Errors from the readers carry no
 * line number; the handlers put it in front. Commands that need a release, such as a key press or
 * a click, queue it for the following frame.
 */
#include "app/BuiltinScriptCommands.h"

#include "platform/app/Script.h"
#include "platform/input/InputQueue.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace bubble {
using namespace eng;

namespace {

// Finger and button numbers stay small: a script that says 70000 meant something else.
constexpr long kMaxPointerId = 1000;

// Reads args[i] and args[i + 1] as X and Y without looking at the argument count, so the caller
// must know both exist. On failure out may already hold the new x.
bool ReadPosition(const ScriptEvent& e, size_t i, Vec2& out, std::string& err) {
  if (!Script::ReadNumber(e.args[i], out.x) || !Script::ReadNumber(e.args[i + 1], out.y)) {
    err = "positions are finite numbers, not '" + e.args[i] + " " + e.args[i + 1] + "'";
    return false;
  }
  return true;
}

// Parses into a long first and narrows only after the range check, so the cast to int cannot lose
// anything.
bool ReadPointerId(const ScriptEvent& e, size_t i, int& out, std::string& err) {
  long v = 0;
  if (!Script::ReadInteger(e.args[i], 0, kMaxPointerId, v)) {
    err = "'" + e.args[i] + "' is not a finger or button number (0 to " + std::to_string(kMaxPointerId) + ")";
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// Relies on the four arguments its registration demands: phase, finger, X, Y. "touch down 1 200
// 300" gives a TouchDown with id 1 at (200, 300).
bool ReadTouch(const ScriptEvent& e, InputEvent& ev, std::string& err) {
  const std::string& phase = e.args[0];
  if (phase == "down") ev.type = InputEvent::Type::TouchDown;
  else if (phase == "move") ev.type = InputEvent::Type::TouchMove;
  else if (phase == "up") ev.type = InputEvent::Type::TouchUp;
  else if (phase == "cancel") ev.type = InputEvent::Type::TouchCancel;
  else {
    err = "touch takes down, move, up or cancel, not '" + phase + "'";
    return false;
  }
  return ReadPointerId(e, 1, ev.id, err) && ReadPosition(e, 2, ev.pos, err);
}

// The registration allows three or four arguments because the forms differ, so each branch checks
// its own count before indexing: "mouse move 10 20" has three, "mouse down 1 10 20" has four.
bool ReadMouse(const ScriptEvent& e, InputEvent& ev, std::string& err) {
  const std::string& what = e.args[0];
  if (what == "move") {
    if (e.args.size() != 3) {
      err = "mouse move takes X Y";
      return false;
    }
    ev.type = InputEvent::Type::MouseMove;
    return ReadPosition(e, 1, ev.pos, err);
  }
  if (what == "down" || what == "up") {
    if (e.args.size() != 4) {
      err = "mouse " + what + " takes BUTTON X Y";
      return false;
    }
    ev.type = what == "down" ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    return ReadPointerId(e, 1, ev.id, err) && ReadPosition(e, 2, ev.pos, err);
  }
  err = "mouse takes down, up or move, not '" + what + "'";
  return false;
}

bool ReadWheel(const ScriptEvent& e, InputEvent& ev, std::string& err) {
  ev.type = InputEvent::Type::MouseWheel;
  if (!Script::ReadNumber(e.args[0], ev.wheel)) {
    err = "wheel takes a finite number of steps, not '" + e.args[0] + "'";
    return false;
  }
  return true;
}

// Sets only the key. The event type is left to keyCmd, since the same name can mean a press, a
// release or both.
bool ReadKey(const ScriptEvent& e, InputEvent& ev, std::string& err) {
  ev.key = Input::KeyFromName(e.args[0]);
  if (ev.key == Key::Unknown) {
    err = "unknown key '" + e.args[0] + "'";
    return false;
  }
  return true;
}

using Reader = bool (*)(const ScriptEvent&, InputEvent&, std::string&);

// The same reader checks the line when the script is read and builds the event at its frame.
Script::Check CheckWith(Reader read) {
  return [read](const ScriptEvent& e, std::string& err) {
    InputEvent ev;
    return read(e, ev, err);
  };
}

bool AnyArgument(const ScriptEvent&, std::string&) { return true; }

}  // namespace

// The handlers keep references to input, engine and quit, so all three must outlive every run of
// the registered commands.
void RegisterBuiltinScriptCommands(InputQueue& input, Engine& engine, bool& quit) {
  auto inject = [&input](Reader read) {
    return [&input, read](const ScriptEvent& e, std::string& err) {
      InputEvent ev;
      if (!read(e, ev, err)) {
        err = "line " + std::to_string(e.line) + ": " + err;
        return false;
      }
      input.Inject(ev);
      return true;
    };
  };
  Script::RegisterCommand("touch", 4, 4, inject(ReadTouch), CheckWith(ReadTouch));
  Script::RegisterCommand("mouse", 3, 4, inject(ReadMouse), CheckWith(ReadMouse));
  Script::RegisterCommand("wheel", 1, 1, inject(ReadWheel), CheckWith(ReadWheel));
  // Builds the handler for key, keydown and keyup: down and up say which events one line produces.
  auto keyCmd = [&input, &engine](bool down, bool up) {
    return [&input, &engine, down, up](const ScriptEvent& e, std::string& err) {
      InputEvent ev;
      if (!ReadKey(e, ev, err)) {
        err = "line " + std::to_string(e.line) + ": " + err;
        return false;
      }
      if (down) {
        ev.type = InputEvent::Type::KeyDown;
        input.Inject(ev);
      }
      if (up) {
        ev.type = InputEvent::Type::KeyUp;
        // With both flags set the release goes to the next frame, so the key is down for one frame
        // instead of being pressed and released in the same one. A lone keyup is injected at once.
        if (down) input.InjectAt(engine.frameCount + 1, ev);
        else input.Inject(ev);
      }
      return true;
    };
  };
  Script::RegisterCommand("key", 1, 1, keyCmd(true, true), CheckWith(ReadKey));
  Script::RegisterCommand("keydown", 1, 1, keyCmd(true, false), CheckWith(ReadKey));
  Script::RegisterCommand("keyup", 1, 1, keyCmd(false, true), CheckWith(ReadKey));
  // Any UTF-8 text without control bytes, which the reader already refuses.
  Script::RegisterCommand("text", 0, 1000, [&input](const ScriptEvent& e, std::string&) {
    InputEvent ev;
    ev.type = InputEvent::Type::Text;
    ev.text = e.rest;
    input.Inject(ev);
    return true;
  }, AnyArgument);
  // The element may appear later in the run, so only its frame can tell whether it is there.
  Script::RegisterCommand("click", 1, 1, [&input, &engine](const ScriptEvent& e, std::string& err) {
    Vec2 p;
    auto& locate = Script::ClickLocator();
    // The locator may be unset, in which case the click fails with the same message as a missing
    // element. On success p is where the pointer events go.
    if (!locate || !locate(e.args[0], p)) {
      err = "line " + std::to_string(e.line) + ": no active UI element named '" + e.args[0] + "' to click";
      return false;
    }
    InputEvent ev;
    // One event is reused for all three steps, so the press and release keep the position set
    // here. The move comes first to bring the pointer onto the element before the press; the
    // release follows a frame later, as with key.
    ev.type = InputEvent::Type::MouseMove;
    ev.pos = p;
    input.Inject(ev);
    ev.type = InputEvent::Type::MouseDown;
    input.Inject(ev);
    ev.type = InputEvent::Type::MouseUp;
    input.InjectAt(engine.frameCount + 1, ev);
    return true;
  }, AnyArgument);
  Script::RegisterCommand("screenshot", 1, 1, [&engine](const ScriptEvent& e, std::string&) {
    engine.QueueScreenshot(e.args[0], true);
    return true;
  }, AnyArgument);
  // The handler does nothing itself; registering it makes the name and its one argument acceptable
  // in a script.
  Script::RegisterCommand("dump", 1, 1, [](const ScriptEvent&, std::string&) { return true; }, AnyArgument);  // after the frame
  // The window or page goes out of sight (minimised, another tab): a level pauses.
  Script::RegisterCommand("hide", 0, 0, [&input](const ScriptEvent&, std::string&) {
    InputEvent ev;
    ev.type = InputEvent::Type::Hidden;
    input.Inject(ev);
    return true;
  }, AnyArgument);
  Script::RegisterCommand("quit", 0, 0, [&quit](const ScriptEvent&, std::string&) {
    quit = true;
    return true;
  }, AnyArgument);
}

}  // namespace bubble
