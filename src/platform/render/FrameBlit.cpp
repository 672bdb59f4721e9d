#include "platform/render/FrameBlit.h"

#include <cstddef>

namespace eng {

BlitSpan PlaceBlit(int imageWidth, int imageHeight, const PixelRect& src, int x, int y, const PixelRect& bounds) {
  BlitSpan s;
  s.from = src.Intersect({0, 0, imageWidth, imageHeight});
  if (s.from.Empty()) return {};
  x += s.from.x - src.x, y += s.from.y - src.y;
  s.to = PixelRect{x, y, s.from.w, s.from.h}.Intersect(bounds);
  if (s.to.Empty()) return {};
  s.from = {s.from.x + s.to.x - x, s.from.y + s.to.y - y, s.to.w, s.to.h};
  return s;
}

void BlitOnto(const FramePixels& f, const Image& img, const BlitSpan& s, uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta,
              BlitOp op) {
  if (s.Empty() || !f.pixels) return;
  const uint8_t* sp = img.data() + (static_cast<size_t>(s.from.y) * static_cast<size_t>(img.width()) +
                                    static_cast<size_t>(s.from.x)) * 4;
  uint8_t* dp = f.pixels + static_cast<size_t>(s.to.y) * static_cast<size_t>(f.pitch) + static_cast<size_t>(s.to.x) * 4;
  BlitRgba(sp, img.width() * 4, s.to.w, s.to.h, dp, f.pitch, f.layout, tr, tg, tb, ta, op);
}

}  // namespace eng
