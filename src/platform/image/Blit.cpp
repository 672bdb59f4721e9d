#include "platform/image/Blit.h"

#include <algorithm>
#include <cstring>

namespace eng {
namespace {

// x / 255, exact for x in 0 .. 255 * 255.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

struct Channels {
  uint32_t r, g, b, a;
};

inline Channels Unpack(uint32_t p, const PixelLayout& l) {
  return {(p >> l.r) & 255, (p >> l.g) & 255, (p >> l.b) & 255, l.hasAlpha ? (p >> l.a) & 255 : 255};
}

inline uint32_t Pack(const Channels& c, uint32_t keep, const PixelLayout& l) {
  uint32_t p = c.r << l.r | c.g << l.g | c.b << l.b;
  return l.hasAlpha ? p | c.a << l.a : p | (keep & ~(255u << l.r | 255u << l.g | 255u << l.b));
}

template <bool kTinted, BlitOp kOp>
void Rows(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& l,
          uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + static_cast<long>(y) * srcPitch;
    uint32_t* d = reinterpret_cast<uint32_t*>(dst + static_cast<long>(y) * dstPitch);
    for (int x = 0; x < w; ++x, s += 4) {
      uint32_t r = s[0], g = s[1], b = s[2], a = s[3];
      if constexpr (kTinted) {
        r = Div255(r * tr), g = Div255(g * tg), b = Div255(b * tb), a = Div255(a * ta);
      }
      if constexpr (kOp == BlitOp::kCopy) {
        d[x] = Pack({r, g, b, a}, d[x], l);
      } else if constexpr (kOp == BlitOp::kBlend) {
        if (a == 0) continue;
        if (a == 255) {
          d[x] = Pack({r, g, b, 255}, d[x], l);
          continue;
        }
        const Channels o = Unpack(d[x], l);
        const uint32_t k = 255 - a;
        d[x] = Pack({Div255(r * a + o.r * k), Div255(g * a + o.g * k), Div255(b * a + o.b * k), a + Div255(o.a * k)},
                    d[x], l);
      } else {
        if (a == 0) continue;
        const Channels o = Unpack(d[x], l);
        d[x] = Pack({std::min<uint32_t>(255, o.r + Div255(r * a)), std::min<uint32_t>(255, o.g + Div255(g * a)),
                     std::min<uint32_t>(255, o.b + Div255(b * a)), o.a},
                    d[x], l);
      }
    }
  }
}

// The two layouts frames have in practice, with every shift known: R G B A in memory (a
// picture's own order) and B G R A (X11 and most window surfaces). The source is always R G B A.
template <bool kSwap, BlitOp kOp>
void FastRows(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch) {
  auto order = [](uint32_t p) {
    if constexpr (kSwap) return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
    else return p;
  };
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(src + static_cast<long>(y) * srcPitch);
    uint32_t* d = reinterpret_cast<uint32_t*>(dst + static_cast<long>(y) * dstPitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = s[x];
      if constexpr (kOp == BlitOp::kCopy) {
        d[x] = order(p);
        continue;
      }
      const uint32_t a = p >> 24;
      if (a == 0) continue;
      if (kOp == BlitOp::kBlend && a == 255) {
        d[x] = order(p);
        continue;
      }
      const uint32_t q = order(p), o = d[x];
      if constexpr (kOp == BlitOp::kBlend) {
        // Two channels a multiply, each exact to x / 255.
        const uint32_t k = 255 - a;
        uint32_t rb = (q & 0x00ff00ffu) * a + (o & 0x00ff00ffu) * k + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t g = ((q >> 8) & 0xffu) * a + ((o >> 8) & 0xffu) * k + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 0xffu;
        const uint32_t oa = o >> 24;
        const uint32_t na = a + Div255(oa * k);
        d[x] = rb | g << 8 | na << 24;
      } else {
        const uint32_t r = std::min<uint32_t>(255, ((o >> 16) & 255) + Div255(((q >> 16) & 255) * a));
        const uint32_t g = std::min<uint32_t>(255, ((o >> 8) & 255) + Div255(((q >> 8) & 255) * a));
        const uint32_t b = std::min<uint32_t>(255, (o & 255) + Div255((q & 255) * a));
        d[x] = (o & 0xff000000u) | r << 16 | g << 8 | b;
      }
    }
  }
}

template <BlitOp kOp>
void Dispatch(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& l,
              uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta) {
  const bool plain = (tr & tg & tb & ta) == 255;
  const bool rgba = l.r == 0 && l.g == 8 && l.b == 16 && l.a == 24;
  const bool bgra = l.r == 16 && l.g == 8 && l.b == 0 && (l.a == 24 || !l.hasAlpha);
  if (plain && rgba && l.hasAlpha) FastRows<false, kOp>(src, srcPitch, w, h, dst, dstPitch);
  else if (plain && bgra) FastRows<true, kOp>(src, srcPitch, w, h, dst, dstPitch);
  else if (plain) Rows<false, kOp>(src, srcPitch, w, h, dst, dstPitch, l, 255, 255, 255, 255);
  else Rows<true, kOp>(src, srcPitch, w, h, dst, dstPitch, l, tr, tg, tb, ta);
}

}  // namespace

void BlitRgba(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& layout,
              uint8_t tintR, uint8_t tintG, uint8_t tintB, uint8_t tintA, BlitOp op) {
  if (!src || !dst || w <= 0 || h <= 0) return;
  const bool plainCopy = op == BlitOp::kCopy && (tintR & tintG & tintB & tintA) == 255 && layout.hasAlpha &&
                         layout.r == 0 && layout.g == 8 && layout.b == 16 && layout.a == 24;
  if (plainCopy) {
    for (int y = 0; y < h; ++y)
      std::memcpy(dst + static_cast<long>(y) * dstPitch, src + static_cast<long>(y) * srcPitch, static_cast<size_t>(w) * 4);
    return;
  }
  switch (op) {
    case BlitOp::kCopy: Dispatch<BlitOp::kCopy>(src, srcPitch, w, h, dst, dstPitch, layout, tintR, tintG, tintB, tintA); break;
    case BlitOp::kBlend: Dispatch<BlitOp::kBlend>(src, srcPitch, w, h, dst, dstPitch, layout, tintR, tintG, tintB, tintA); break;
    case BlitOp::kAdd: Dispatch<BlitOp::kAdd>(src, srcPitch, w, h, dst, dstPitch, layout, tintR, tintG, tintB, tintA); break;
  }
}

}  // namespace eng
