#pragma once
// Keyboard and pad focus over the buttons on screen: Tab (or the D-pad) moves a visible frame
// from button to button in reading order, Enter (or the pad's A) presses the framed one. Only
// buttons the pointer could reach count, so a popup's buttons are the only ones while it covers
// the screen. Using the mouse or a finger hides the frame again.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/ui/Button.h"

namespace eng {

class DrawList;

class FocusNavigator {
 public:
  // One frame of navigation, after the pointers were dispatched. `fieldSelected`: a text field
  // has the keyboard, so Enter and Space are its own.
  void Process(bool pointerPressed, bool fieldSelected);
  void Draw(DrawList& list) const;
  Button* focused() const { return focused_.get(); }
  void Clear() { focused_.reset(); }

  // The buttons a pointer could press right now, in reading order: top to bottom, rows left to right.
  static std::vector<Button*> Reachable();

 private:
  Ref<Button> focused_;
};

}  // namespace eng
