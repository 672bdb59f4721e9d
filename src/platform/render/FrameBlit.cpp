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

void BlendFillOnto(const FramePixels& f, const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (rect.Empty() || !f.pixels) return;
  const uint32_t inva = 255u - a;
  const uint32_t pr = r * uint32_t{a} / 255u, pg = g * uint32_t{a} / 255u, pb = b * uint32_t{a} / 255u;
  const PixelLayout& l = f.layout;
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    uint32_t* d = reinterpret_cast<uint32_t*>(f.pixels + static_cast<size_t>(y) * static_cast<size_t>(f.pitch)) + rect.x;
    for (int x = 0; x < rect.w; ++x) {
      const uint32_t p = d[x];
      const uint32_t dr = ((p >> l.r) & 255u) * inva / 255u + pr, dg = ((p >> l.g) & 255u) * inva / 255u + pg;
      const uint32_t db = ((p >> l.b) & 255u) * inva / 255u + pb, da = ((p >> l.a) & 255u) * inva / 255u + a;
      d[x] = dr << l.r | dg << l.g | db << l.b | da << l.a;
    }
  }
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
