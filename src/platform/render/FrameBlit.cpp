/*
 * Writes fills and image copies straight into a frame's 32-bit pixels, with the channel positions
 * taken from its layout. PlaceBlit does the clipping and yields a span whose two rectangles have
 * equal size; BlitOnto turns such a span into row pointers for BlitRgba. The two fills do no
 * clipping, so their rectangle must already lie inside the frame.
 */
#include "platform/render/FrameBlit.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

BlitSpan PlaceBlit(int imageWidth, int imageHeight, const PixelRect& src, int x, int y, const PixelRect& bounds) {
  BlitSpan s;
  s.from = src.Intersect({0, 0, imageWidth, imageHeight});
  if (s.from.Empty()) return {};
  // What the image edge cut off the source moves the target too. With src.x = -3, width 10 and x =
  // 20, from.x is 0, the width 7 and x 23; if bounds then start at 25, the source starts at 2 with
  // width 5.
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
  // Each channel's 256 possible results, in place: a pixel is then four lookups (a dim over the
  // whole screen is most of a frame otherwise).
  uint32_t tr[256], tg[256], tb[256], ta[256];
  for (uint32_t v = 0; v < 256; ++v) {
    // Both terms round down, so their sum stays within 255 and can't carry into the next channel:
    // v = 200, a = 128, r = 255 gives 99 + 128 = 227.
    const uint32_t kept = v * inva / 255u;
    tr[v] = (kept + pr) << l.r, tg[v] = (kept + pg) << l.g, tb[v] = (kept + pb) << l.b, ta[v] = (kept + a) << l.a;
  }
#if defined(__SSE2__)
  // Four pixels at a time by the same arithmetic: each byte times 255 - a, divided by 255 as
  // (x + 1 + (x >> 8)) >> 8 (exact up to 255 * 255), plus the premultiplied colour's byte.
  const uint32_t added = pr << l.r | pg << l.g | pb << l.b | uint32_t{a} << l.a;
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
  const __m128i keep = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i plus = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(added)), zero);
  auto half = [&](__m128i v) {
    // The product is at most 65025, and the rounding terms bring it to 65280, which still fits an
    // unsigned 16-bit lane; hence the logical shifts.
    v = _mm_mullo_epi16(v, keep);
    v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    return _mm_add_epi16(v, plus);
  };
#endif
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    // The pitch is in bytes, so the row is found before the cast and rect.x, in pixels, is added
    // after it.
    uint32_t* d = reinterpret_cast<uint32_t*>(f.pixels + static_cast<size_t>(y) * static_cast<size_t>(f.pitch)) + rect.x;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= rect.w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                       _mm_packus_epi16(half(_mm_unpacklo_epi8(p, zero)), half(_mm_unpackhi_epi8(p, zero))));
    }
#endif
    // The last 0 to 3 pixels of a row, or the whole row without SSE2, go through the tables.
    for (; x < rect.w; ++x) {
      const uint32_t p = d[x];
      d[x] = tr[(p >> l.r) & 255u] | tg[(p >> l.g) & 255u] | tb[(p >> l.b) & 255u] | ta[(p >> l.a) & 255u];
    }
  }
}

void FillOnto(const FramePixels& f, const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b) {
  if (rect.Empty() || !f.pixels) return;
  const PixelLayout& l = f.layout;
  // Without an alpha channel that byte is left 0, as a fill through the renderer leaves it.
  const uint32_t value = uint32_t{r} << l.r | uint32_t{g} << l.g | uint32_t{b} << l.b | (l.hasAlpha ? 255u << l.a : 0u);
  for (int y = rect.y; y < rect.y + rect.h; ++y) {
    uint32_t* d = reinterpret_cast<uint32_t*>(f.pixels + static_cast<size_t>(y) * static_cast<size_t>(f.pitch)) + rect.x;
    std::fill_n(d, rect.w, value);
  }
}

void BlitOnto(const FramePixels& f, const Image& img, const BlitSpan& s, uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta,
              BlitOp op) {
  if (s.Empty() || !f.pixels) return;
  // Image rows are packed at width * 4 bytes, while the frame's rows advance by its own pitch.
  const uint8_t* sp = img.data() + (static_cast<size_t>(s.from.y) * static_cast<size_t>(img.width()) +
                                    static_cast<size_t>(s.from.x)) * 4;
  uint8_t* dp = f.pixels + static_cast<size_t>(s.to.y) * static_cast<size_t>(f.pitch) + static_cast<size_t>(s.to.x) * 4;
  BlitRgba(sp, img.width() * 4, s.to.w, s.to.h, dp, f.pitch, f.layout, tr, tg, tb, ta, op);
}

}  // namespace eng
