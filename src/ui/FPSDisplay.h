#pragma once
// A diagnostic overlay: the smoothed frame time and frame rate in the top-left corner. F3
// switches it on and off; the runner's --fps switches it on from the start.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace bubble {

class FPSDisplay : public eng::Component {
 public:
  eng::Color textClr{1, 1, 1, 1};
  float deltaTime = 0;  // smoothed frame time, seconds
  // Set with the scene: the corner the text keeps to and how far in from the screen's edges
  // (reference pixels), so that it stays clear of the scene's own controls. The default is
  // the top-left corner.
  eng::TextAlign textAlign = eng::TextAlign::Left;
  bool atBottom = false;
  eng::Vec2 inset{0, 0};
  std::string shownText;  // what the overlay drew this frame; empty while it is off

  // Shared by every overlay of the run; off until switched on.
  static void SetEnabled(bool on);
  static bool Enabled();

  void Update() override;
  void LateUpdate() override;  // draws

  // The text for a smoothed frame time, e.g. "16.7 ms (60 fps)".
  static std::string FormatText(float smoothedDelta);
  // Text height and strip height for a screen this many pixels high: 2 % of it, rounded down.
  static int LabelSize(int screenHeight) { return screenHeight * 2 / 100; }
};

}  // namespace bubble
