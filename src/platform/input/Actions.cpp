/*
 * Maps keys, pad buttons and the left stick to game intents, asking Input anew on each call. The
 * one thing kept between calls is a mark of the frame in which a submit was taken. Code that
 * handles a submit has to call ConsumeSubmit before FireDown is asked in the same frame, since
 * both answer to the same Enter, Space and pad A.
 */
#include "platform/input/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace eng {
namespace {
// A stamp rather than a flag: it lapses by itself once the frame count or the engine's serial
// changes, so nothing has to clear it.
struct Consumed {
  uint64_t engine = 0;
  long frame = -1;
} g_consumed;

float Stick(PadAxis a) {
  const float v = Input::GetPadAxis(a);
  // With the dead zone at 0.25, a tilt of -0.625 gives (0.625 - 0.25) / 0.75 = 0.5, and copysign
  // makes it -0.5.
  if (std::fabs(v) < Actions::kStickDeadZone) return 0.0f;
  // Rescaled past the dead zone, so that a slight tilt turns slowly rather than jumping.
  const float s = (std::fabs(v) - Actions::kStickDeadZone) / (1.0f - Actions::kStickDeadZone);
  return std::copysign(std::min(s, 1.0f), v);
}
}  // namespace

float Actions::Turn() {
  float t = 0;
  if (Input::GetKey(Key::Left) || Input::GetKey(Key::A)) t += 1;
  if (Input::GetKey(Key::Right) || Input::GetKey(Key::D)) t -= 1;
  if (Input::GetPadButton(PadButton::DpadLeft)) t += 1;
  if (Input::GetPadButton(PadButton::DpadRight)) t -= 1;
  t -= Stick(PadAxis::LeftX);  // the stick's x grows to the right
  // Sources add up before the clamp: Left with the D-pad's left is still 1, and Left with Right
  // cancels to 0.
  return std::clamp(t, -1.0f, 1.0f);
}

bool Actions::Fine() { return Input::GetKey(Key::Shift); }

bool Actions::FireDown() {
  if (SubmitConsumed()) return false;
  return Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Up) ||
         Input::GetPadButtonDown(PadButton::A);
}

bool Actions::BackDown() {
  return Input::GetKeyDown(Key::Escape) || Input::GetPadButtonDown(PadButton::B) ||
         Input::GetPadButtonDown(PadButton::Start);
}

bool Actions::SubmitDown() {
  return Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) || Input::GetPadButtonDown(PadButton::A);
}

bool Actions::FocusNextDown(bool focusShown) {
  if (Input::GetKeyDown(Key::Tab) && !Input::GetKey(Key::Shift)) return true;
  if (Input::GetPadButtonDown(PadButton::DpadDown)) return true;
  // Without a shown focus, D-pad left and right are left to Turn alone.
  return focusShown && Input::GetPadButtonDown(PadButton::DpadRight);
}

bool Actions::FocusPreviousDown(bool focusShown) {
  if (Input::GetKeyDown(Key::Tab) && Input::GetKey(Key::Shift)) return true;
  if (Input::GetPadButtonDown(PadButton::DpadUp)) return true;
  return focusShown && Input::GetPadButtonDown(PadButton::DpadLeft);
}

void Actions::ConsumeSubmit() {
  if (Engine::Exists()) g_consumed = {Engine::Get().serial(), Engine::Get().frameCount};
}
bool Actions::SubmitConsumed() {
  return Engine::Exists() && g_consumed.engine == Engine::Get().serial() && g_consumed.frame == Engine::Get().frameCount;
}

}  // namespace eng
