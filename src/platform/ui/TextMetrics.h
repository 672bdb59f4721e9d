#pragma once
// Text measurement for laying text out in its box. The backend that draws text installs a
// measurer with the real font, so that what is laid out is what gets drawn; without one (the
// core on its own) an estimate stands in.
#include <string_view>

namespace eng {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The advance of one line of UTF-8 text at a font size in pixels.
  virtual float Width(std::string_view line, float px, bool bold) = 0;
  // The height of one drawn line, which is also the distance from one line to the next.
  virtual float LineHeight(float px, bool bold) = 0;
};

// None puts the estimate back.
void SetTextMeasurer(TextMeasurer* measurer);
TextMeasurer& CurrentTextMeasurer();

}  // namespace eng
