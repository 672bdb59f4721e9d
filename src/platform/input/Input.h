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
  F1, F2, F3, F4, F5, F11, F12, P, R, M, S
};

struct InputEvent {
  enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, MouseWheel,
                    KeyDown, KeyUp, Text, Quit };
  Type type = Type::MouseMove;
  int id = 0;  // finger id, or mouse button (0 primary, 1 secondary)
  Vec2 pos;
  float wheel = 0;
  Key key = Key::Unknown;
  std::string text;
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

  // Engine side: turn this frame's events into state.
  static void BeginFrame(const std::vector<InputEvent>& events, bool hasTouchScreen);
  static void Reset();
  static std::string KeyName(Key k);
  static Key KeyFromName(const std::string& name);
};

}  // namespace eng
