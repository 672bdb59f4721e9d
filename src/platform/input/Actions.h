#pragma once
// What the player asks for this frame, whatever they hold: the keyboard and a game controller
// turn into the same few intents (turn the launcher, fire, go back, move the focus, press the
// focused button), so that game code never reads key codes or pad buttons to play.
#include "platform/input/Input.h"

namespace eng {

class Actions {
 public:
  // A stick tilted less than this is a thumb resting on it.
  static constexpr float kStickDeadZone = 0.25f;

  // How hard the player turns the launcher, -1 to 1; positive turns it to the left
  // (counter-clockwise), like the launcher's angle. Left/Right, A/D, the left stick, the D-pad.
  static float Turn();
  // Where two people play on one keyboard each has a hand of the keys: the left one A/D to
  // turn, W to fire and S to swap; the right one the arrows to turn, Up or Enter to fire and
  // Down to swap. Each hand may have a pad of its own too (SetHandPad). Both: every key and
  // every pad, as above.
  enum class Hand { Both, Left, Right };
  static float Turn(Hand hand);
  static bool FireDown(Hand hand);
  static bool SwapDown(Hand hand);
  // The pad a hand plays with: a pad's number, kNoPad or kAnyPad. Until told otherwise the
  // left hand has none and the right one every pad; Both always has every pad.
  static constexpr int kNoPad = 0;
  static constexpr int kAnyPad = -1;
  static void SetHandPad(Hand hand, int pad);
  static int HandPad(Hand hand);
  // Fine aim: Shift held.
  static bool Fine();
  // Fire this frame: Space, Enter or Up pressed, or the pad's A.
  static bool FireDown();
  // Swap the ready and the next bubble this frame: S or Down pressed, or the pad's X.
  static bool SwapDown();
  // Back or pause this frame: Escape, the pad's B or Start.
  static bool BackDown();
  // Press the focused button: Enter or Space, or the pad's A.
  static bool SubmitDown();
  // Move the focus: Tab (Shift+Tab back), the D-pad down/up; with something already focused the
  // D-pad right/left too.
  static bool FocusNextDown(bool focusShown);
  static bool FocusPreviousDown(bool focusShown);

  // A button that took this frame's submit (a focused button pressed with Enter) keeps the
  // launcher from also firing on it.
  static void ConsumeSubmit();
  static bool SubmitConsumed();
  // A dialog that took this frame's back (Escape answered it) keeps the screen behind it from
  // also going back or pausing.
  static void ConsumeBack();

  // A text field that has the focus takes the keyboard for this frame: the keys typed into it
  // (Space, Backspace, Enter, A, D...) neither turn nor fire, go back nor move the focus. The
  // pad, which types nothing, still plays.
  static void GiveKeysToField();
  static bool KeysTaken();
};

}  // namespace eng
