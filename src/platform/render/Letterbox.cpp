/*
 * Scales the reference surface to fit whole inside an output, centres it, and maps rectangles with
 * the resulting scale and offsets.
 */
#include "platform/render/Letterbox.h"

#include "platform/render/Surface.h"

#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"

namespace eng {

Letterbox Letterbox::Fit(int w, int h) {
  Letterbox b;
  b.scale = std::min(w / Surface::Width(), h / kReferenceHeight);
  // A zero-sized output would give scale 0, and ToReference divides by it, so 1 stands in.
  if (b.scale <= 0) b.scale = 1;
  b.offsetX = (w - Surface::Width() * b.scale) * 0.5f;
  b.offsetY = (h - kReferenceHeight * b.scale) * 0.5f;
  return b;
}

Rect Letterbox::Area() const { return {offsetX, offsetY, Surface::Width() * scale, kReferenceHeight * scale}; }

PixelRect Letterbox::Covering(const Rect& r) const {
  return {static_cast<int>(std::floor(offsetX + r.x * scale)), static_cast<int>(std::floor(offsetY + r.y * scale)),
          static_cast<int>(std::ceil(r.w * scale)), static_cast<int>(std::ceil(r.h * scale))};
}

}  // namespace eng
