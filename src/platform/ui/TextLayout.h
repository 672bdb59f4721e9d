#pragma once
// Fits a text into its box: wrapped text breaks at spaces and after each '/' of a path (a
// word longer than the box breaks between characters); text still too big shrinks, down to
// a share of its size; what does not fit even then loses its middle to "…", so that both
// ends (the start of a message, the file name of a path) stay readable.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace eng {

struct TextFit {
  float fontSize = 40;
  bool bold = false;
  bool wrap = true;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  float minFontScale = 0.5f;  // the smallest size is this share of fontSize
};

struct TextLayout {
  float fontSize = 0;  // the size the text is drawn at: fontSize or smaller
  float lineHeight = 0;
  std::vector<std::string> lines;
  std::vector<Rect> lineRects;  // each line's own extent; inside the box whenever it fits
  bool shrunk = false;
  bool elided = false;
  // The union of the line rects.
  Rect Bounds() const;
};

TextLayout LayOutText(const std::string& text, const Rect& box, const TextFit& fit);

}  // namespace eng
