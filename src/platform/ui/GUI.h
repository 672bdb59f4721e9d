#pragma once
// Immediate-mode drawing for debug and overlay text: call it from Update or LateUpdate every
// frame it should show; it draws on top of everything that frame.
#include <string>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Surface.h"

namespace eng {

class GUI {
 public:
  static void Label(Rect screenRect, const std::string& text, float fontSize, Color color,
                    TextAlign align = TextAlign::Left, TextVAlign valign = TextVAlign::Top);
};

// The reference surface the UI and input positions are in.
class Screen {
 public:
  static int width() { return static_cast<int>(Surface::Width()); }
  static int height() { return static_cast<int>(kReferenceHeight); }
};

}  // namespace eng
