/*
 * Keeps one motor callback for the whole process, empty until SetMotor fills it; Vibrate limits
 * the duration first, so 0 becomes 1.
 */
#include "platform/appinfo/Vibration.h"

#include <algorithm>

namespace eng {
namespace {
Vibration::Motor& TheMotor() {
  static auto* motor = new Vibration::Motor;
  return *motor;
}
}  // namespace

bool Vibration::Available() { return static_cast<bool>(TheMotor()); }

void Vibration::Vibrate(int milliseconds) {
  if (TheMotor()) TheMotor()(std::clamp(milliseconds, 1, 1000));
}

void Vibration::SetMotor(Motor motor) { TheMotor() = std::move(motor); }

}  // namespace eng
