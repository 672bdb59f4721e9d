#pragma once
// The reference surface the game draws on: always 1920 reference pixels high, and 1080 wide
// unless a scene asks for a wider one (a versus match in a landscape window puts its two
// boards side by side, both the full height). The letterbox fits it whole into any output;
// cameras and the UI's screen span it.
#include "platform/render/DrawList.h"

namespace eng {

class Surface {
 public:
  static constexpr float kPortraitWidth = kReferenceWidth;
  static constexpr float kMaxWidth = 4 * kReferenceHeight;

  static float Width() { return width_; }
  static float Height() { return kReferenceHeight; }
  // A scene's choice, kept within 1080 .. 7680; the scene puts it back when it goes.
  static void SetWidth(float width);
  // The shape of the output last drawn into (the window, the page, a headless image): its
  // width over its height, 0 before anything was drawn.
  static float OutputAspect() { return outputAspect_; }
  static void NoteOutput(int width, int height);

 private:
  static float width_;
  static float outputAspect_;
};

}  // namespace eng
