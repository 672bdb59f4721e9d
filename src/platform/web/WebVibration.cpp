#include "platform/web/WebVibration.h"

#include <emscripten.h>

#include "platform/appinfo/Vibration.h"

namespace eng::web {
namespace {

EM_JS(int, bc_can_vibrate, (), {
  return typeof navigator.vibrate === 'function' && window.matchMedia && matchMedia('(pointer: coarse)').matches ? 1 : 0;
});

// Browsers ignore the call until the player has touched the page, and some throw when blocked.
EM_JS(void, bc_vibrate, (int milliseconds), {
  try { navigator.vibrate(milliseconds); } catch (e) { }
});

}  // namespace

void InstallVibration() {
  if (bc_can_vibrate()) Vibration::SetMotor([](int milliseconds) { bc_vibrate(milliseconds); });
}

}  // namespace eng::web
