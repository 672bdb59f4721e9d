#include "content/ColorTable.h"

namespace bubble {

using namespace eng;

namespace {

// A burst starts as a pale flash of the bubble's colour, settles on the colour itself and
// fades out.
Gradient BurstGradient(Color c) {
  Color pale = Color::Lerp(c, Color::White(), 0.6f);
  return Gradient({{pale, 0.0f}, {c, 0.35f}, {c, 1.0f}}, {{1.0f, 0.0f}, {0.9f, 0.5f}, {0.0f, 1.0f}});
}

ColorToBubbleType Row(int r, int g, int b, int32_t code) {
  ColorToBubbleType row;
  row.color = Color::FromBytes(r, g, b, 255);
  row.bubbleType = code;
  row.bubbleBurstFXGradient = BurstGradient(row.color);
  return row;
}

}  // namespace

std::shared_ptr<const ColorMappings> GameColorMappings() {
  static const std::shared_ptr<const ColorMappings> table = [] {
    auto t = std::make_shared<ColorMappings>();
    t->mappings = {
        Row(213, 94, 0, 0),     // vermillion
        Row(240, 228, 66, 1),   // yellow
        Row(0, 158, 115, 2),    // bluish green
        Row(86, 180, 233, 3),   // sky blue
        Row(0, 114, 178, 4),    // blue
        Row(204, 121, 167, 5),  // reddish purple
    };
    return std::shared_ptr<const ColorMappings>(std::move(t));
  }();
  return table;
}

}  // namespace bubble
