#pragma once
// Touches, the mouse and the keyboard, as the game sees them during one frame.
// Positions are reference-screen pixels (1080 x 1920, y down), already un-letterboxed.
// On a machine without a touch screen the primary mouse button also drives finger 0, so the
// launcher can be played with a mouse.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;
};

enum class Key {
  Unknown, Escape, Space, Enter, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End,
  F1, F2, F3, F4, F5, F11, F12, P, R, M, S, A, D, Shift, W  // Shift: either shift key
};

// A game controller, as SDL's game controller mapping names its parts. Each connected
// controller is a pad of its own, numbered from 1 in the order they were plugged in (a number
// set free by one pulled out goes to the next one plugged in). Asked without a number, the
// game sees every pad at once: any pad's button, the most tilted stick.
enum class PadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct InputEvent {
  enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, MouseWheel,
                    KeyDown, KeyUp, Text, Quit,
                    PadDown, PadUp, PadAxis,  // id: the button or axis; value: the axis, -1 to 1
                    PadAdded,                 // pad `pad` was plugged in
                    PadRemoved,               // pad `pad` went away: whatever it held lets go
                    Hidden };                 // the window or page went out of sight (minimised, another tab)
  Type type = Type::MouseMove;
  int id = 0;  // finger id, or mouse button (0 primary, 1 secondary)
  Vec2 pos;
  float wheel = 0;
  Key key = Key::Unknown;
  std::string text;
  float value = 0;
  int pad = 1;  // which controller a pad event comes from (a pad seen first in one arrives then)
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static Vec2 mousePosition();
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static float mouseScrollDelta();
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool GetKeyUp(Key k);
  static const std::string& inputString();  // text typed this frame
  static bool touchSupported();
  static bool quitRequested();
  static bool wentOutOfSight();  // this frame: the window or page was hidden (it may be back already)
  static bool mouseMoved();  // the mouse moved this frame (with or without a button held)
  static bool GetPadButtonDown(PadButton b);
  static bool GetPadButton(PadButton b);
  static bool GetPadButtonUp(PadButton b);
  static float GetPadAxis(PadAxis a);
  // One pad's; nothing for a pad not plugged in.
  static bool GetPadButtonDown(PadButton b, int pad);
  static bool GetPadButton(PadButton b, int pad);
  static float GetPadAxis(PadAxis a, int pad);
  // The numbers of the pads plugged in, smallest first.
  static std::vector<int> Pads();
  // Something held asks for frames even when nothing else moves: a key, a pad button or a
  // tilted stick (the launcher turns while they are held).
  static bool AnythingHeld();

  // Engine side: turn this frame's events into state.
  static void BeginFrame(const std::vector<InputEvent>& events, bool hasTouchScreen);
  static void Reset();
  static std::string KeyName(Key k);
  static Key KeyFromName(const std::string& name);
  // Script and recording names: "a", "dpup", ... and "leftx", "righttrigger", ...
  static std::string PadButtonName(PadButton b);
  static bool PadButtonFromName(const std::string& name, PadButton& out);
  static std::string PadAxisName(PadAxis a);
  static bool PadAxisFromName(const std::string& name, PadAxis& out);
};

}  // namespace eng
