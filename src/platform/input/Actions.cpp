/*
 * Works out what the player asks for in the current frame by combining key and controller state
 * from Input. The keys for turning, firing, going back and moving the focus are read through
 * KeyHeld and KeyPressed, which fall silent once a text field has taken the keyboard. The Hand
 * variants read a smaller set of keys and the pad assigned to that hand. The consume and give
 * calls mark the current frame only, so whoever takes a press must mark it before the others ask.
 */
#include "platform/input/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace eng {
namespace {
// Marks for one frame of the engine that keeps them (a later frame finds them stale).
struct Marks {
  // Each mark holds the number of the frame it was last set in, so nothing has to clear it: set in
  // frame 41, it holds while frameCount is 41 and lapses at 42. -1 means never set.
  long consumed = -1, backConsumed = -1, keysTaken = -1;
};
bool IsNow(long Marks::*mark) {
  return Engine::Exists() && Engine::Get().Local<Marks>().*mark == Engine::Get().frameCount;
}
void Mark(long Marks::*mark) {
  if (Engine::Exists()) Engine::Get().Local<Marks>().*mark = Engine::Get().frameCount;
}

bool KeyHeld(eng::Key k) { return !IsNow(&Marks::keysTaken) && Input::GetKey(k); }
bool KeyPressed(eng::Key k) { return !IsNow(&Marks::keysTaken) && Input::GetKeyDown(k); }

// The pads each hand plays with (the left's, the right's).
struct HandPads {
  int left = Actions::kNoPad, right = Actions::kAnyPad;
};
HandPads& Pads() { return Engine::Get().Local<HandPads>(); }

// pad: a number, kAnyPad or kNoPad.
bool PadHeld(PadButton b, int pad) {
  // Both special values are sorted out here because Input's numbered overloads answer false for 0
  // and for -1 alike; kAnyPad has to reach the overload without a number.
  if (pad == Actions::kNoPad) return false;
  return pad == Actions::kAnyPad ? Input::GetPadButton(b) : Input::GetPadButton(b, pad);
}
bool PadPressed(PadButton b, int pad) {
  if (pad == Actions::kNoPad) return false;
  return pad == Actions::kAnyPad ? Input::GetPadButtonDown(b) : Input::GetPadButtonDown(b, pad);
}

float Stick(PadAxis a, int pad = Actions::kAnyPad) {
  if (pad == Actions::kNoPad) return 0.0f;
  const float v = pad == Actions::kAnyPad ? Input::GetPadAxis(a) : Input::GetPadAxis(a, pad);
  if (std::fabs(v) < Actions::kStickDeadZone) return 0.0f;
  // Rescaled past the dead zone, so that a slight tilt turns slowly rather than jumping.
  const float s = (std::fabs(v) - Actions::kStickDeadZone) / (1.0f - Actions::kStickDeadZone);
  // Tilts from 0.25 to 1 map to 0 to 1, and the sign is put back last: v = -0.4 gives s = 0.15 /
  // 0.75 = 0.2 and a result of -0.2.
  return std::copysign(std::min(s, 1.0f), v);
}
}  // namespace

float Actions::Turn() {
  float t = 0;
  if (KeyHeld(Key::Left) || KeyHeld(Key::A)) t += 1;
  if (KeyHeld(Key::Right) || KeyHeld(Key::D)) t -= 1;
  if (Input::GetPadButton(PadButton::DpadLeft)) t += 1;
  if (Input::GetPadButton(PadButton::DpadRight)) t -= 1;
  t -= Stick(PadAxis::LeftX);  // the stick's x grows to the right
  // The sources add up before the clamp: opposite keys cancel to 0, while a left key with the
  // stick fully left gives 2, cut to 1.
  return std::clamp(t, -1.0f, 1.0f);
}

float Actions::Turn(Hand hand) {
  if (hand == Hand::Both) return Turn();
  const int pad = HandPad(hand);
  float t = 0;
  if (KeyHeld(hand == Hand::Left ? Key::A : Key::Left)) t += 1;
  if (KeyHeld(hand == Hand::Left ? Key::D : Key::Right)) t -= 1;
  if (PadHeld(PadButton::DpadLeft, pad)) t += 1;
  if (PadHeld(PadButton::DpadRight, pad)) t -= 1;
  t -= Stick(PadAxis::LeftX, pad);
  return std::clamp(t, -1.0f, 1.0f);
}

bool Actions::FireDown(Hand hand) {
  if (hand == Hand::Both) return FireDown();
  // A press already taken by a button fires for neither hand, whether it came from keys or a pad.
  if (SubmitConsumed()) return false;
  const bool keys = hand == Hand::Left ? KeyPressed(Key::W) : KeyPressed(Key::Up) || KeyPressed(Key::Enter);
  return keys || PadPressed(PadButton::A, HandPad(hand));
}

bool Actions::SwapDown(Hand hand) {
  if (hand == Hand::Both) return SwapDown();
  const bool keys = Input::GetKeyDown(hand == Hand::Left ? Key::S : Key::Down);
  return keys || PadPressed(PadButton::X, HandPad(hand));
}

void Actions::SetHandPad(Hand hand, int pad) {
  // Both is not stored; HandPad answers kAnyPad for it whatever the hands are set to.
  if (hand == Hand::Left) Pads().left = pad;
  else if (hand == Hand::Right) Pads().right = pad;
}

int Actions::HandPad(Hand hand) {
  if (hand == Hand::Both || !Engine::Exists()) return kAnyPad;
  return hand == Hand::Left ? Pads().left : Pads().right;
}

bool Actions::Fine() { return KeyHeld(Key::Shift); }

bool Actions::FireDown() {
  if (SubmitConsumed()) return false;
  return KeyPressed(Key::Space) || KeyPressed(Key::Enter) || KeyPressed(Key::Up) || Input::GetPadButtonDown(PadButton::A);
}

bool Actions::SwapDown() {
  return Input::GetKeyDown(Key::S) || Input::GetKeyDown(Key::Down) || Input::GetPadButtonDown(PadButton::X);
}

bool Actions::BackDown() {
  if (IsNow(&Marks::backConsumed)) return false;
  return KeyPressed(Key::Escape) || Input::GetPadButtonDown(PadButton::B) ||
         Input::GetPadButtonDown(PadButton::Start);
}

bool Actions::SubmitDown() {
  // Does not look at the consumed mark, so the caller that acts on the press has to call
  // ConsumeSubmit itself to hold back FireDown.
  return KeyPressed(Key::Enter) || KeyPressed(Key::Space) || Input::GetPadButtonDown(PadButton::A);
}

bool Actions::FocusNextDown(bool focusShown) {
  // Shift decides the direction, so one Tab press never counts as both next and previous.
  if (KeyPressed(Key::Tab) && !KeyHeld(Key::Shift)) return true;
  if (Input::GetPadButtonDown(PadButton::DpadDown)) return true;
  // D-pad left and right also turn the launcher, hence they move the focus only when one is
  // showing.
  return focusShown && Input::GetPadButtonDown(PadButton::DpadRight);
}

bool Actions::FocusPreviousDown(bool focusShown) {
  if (KeyPressed(Key::Tab) && KeyHeld(Key::Shift)) return true;
  if (Input::GetPadButtonDown(PadButton::DpadUp)) return true;
  return focusShown && Input::GetPadButtonDown(PadButton::DpadLeft);
}

void Actions::ConsumeSubmit() { Mark(&Marks::consumed); }
bool Actions::SubmitConsumed() { return IsNow(&Marks::consumed); }
void Actions::ConsumeBack() { Mark(&Marks::backConsumed); }
void Actions::GiveKeysToField() { Mark(&Marks::keysTaken); }
bool Actions::KeysTaken() { return IsNow(&Marks::keysTaken); }

}  // namespace eng
