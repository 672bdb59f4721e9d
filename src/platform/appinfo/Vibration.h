#pragma once
// The device's vibration motor, where it has one. The browser's backend installs one on a
// phone (navigator.vibrate); a desktop window and the headless backend have none. The game asks
// whether there is one (to offer its switch) and buzzes for a number of milliseconds.
#include <functional>

namespace eng {

class Vibration {
 public:
  using Motor = std::function<void(int milliseconds)>;
  static bool Available();
  // Nothing without a motor; times are clamped to 1-1000 ms.
  static void Vibrate(int milliseconds);
  // The backend's motor (an empty one: none).
  static void SetMotor(Motor motor);
};

}  // namespace eng
