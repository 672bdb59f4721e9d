#include "platform/image/Blit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

constexpr int kRowsAhead = 3;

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

#if defined(__SSE2__)
// R and B swapped in four pixels.
inline __m128i Swap4(__m128i p) {
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xff00ff00u)), low = _mm_set1_epi32(0xff);
  return _mm_or_si128(_mm_and_si128(p, keep),
                      _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16), _mm_and_si128(_mm_srli_epi32(p, 16), low)));
}
#endif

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
    // Rows a little way down are asked for ahead: a region's rows are short and far apart in
    // memory, so the caches would otherwise meet each one cold (the frame's and the source's).
    if (y + kRowsAhead < h) {
      const char* ps = reinterpret_cast<const char*>(src + static_cast<long>(y + kRowsAhead) * srcPitch);
      char* pd = reinterpret_cast<char*>(dst + static_cast<long>(y + kRowsAhead) * dstPitch);
      for (int b = 0; b < w * 4 + 63; b += 64) {
        __builtin_prefetch(ps + b, 0, 3);
        __builtin_prefetch(pd + b, 1, 3);
      }
    }
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, by the same arithmetic as one at a time below (every pixel comes
    // out the same whichever way it went).
    if constexpr (kOp == BlitOp::kBlend) {
      const __m128i zero = _mm_setzero_si128(), alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
      const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
      for (; x + 4 <= w; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alphaBytes), alphaBytes));
        if (opaque == 0xffff) {
          if constexpr (kSwap) p = Swap4(p);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), p);
          continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alphaBytes), zero)) == 0xffff) continue;
        if constexpr (kSwap) p = Swap4(p);
        const __m128i q = _mm_or_si128(p, alphaBytes);  // the alpha slot multiplies 255
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        auto half = [&](__m128i qs, __m128i ps, __m128i os) {
          // ps's alpha (lane 3 of each pixel) to all four lanes of that pixel.
          __m128i a = _mm_shufflelo_epi16(ps, _MM_SHUFFLE(3, 3, 3, 3));
          a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
          const __m128i k = _mm_sub_epi16(c255, a);
          __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(qs, a), _mm_mullo_epi16(os, k)), c128);
          return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(q, zero), _mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(o, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(q, zero), _mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(o, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
      }
    }
#endif
    for (; x < w; ++x) {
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
        uint32_t na = 255 * a + (o >> 24) * k + 0x80u;
        na = ((na + (na >> 8)) >> 8) & 0xffu;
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

// Tinted pictures (the aim guide, particles fading out) and light, onto the same two layouts:
// four pixels at a time by exactly the arithmetic of `Rows` (each product to x / 255 rounded
// down), so every pixel comes out as it would one channel at a time. `kKeepX`: a frame without
// alpha keeps its fourth byte.
template <bool kSwap, BlitOp kOp, bool kKeepX>
void TintedRows(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& l,
                uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
  static_assert(kOp != BlitOp::kCopy);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), c255 = _mm_set1_epi16(255);
  const __m128i tint = _mm_set_epi16(static_cast<short>(ta), static_cast<short>(tb), static_cast<short>(tg),
                                     static_cast<short>(tr), static_cast<short>(ta), static_cast<short>(tb),
                                     static_cast<short>(tg), static_cast<short>(tr));
  const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1), alphaOnly = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
  auto div255 = [&](__m128i m) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, one), _mm_srli_epi16(m, 8)), 8); };
  // Two pixels' tinted channels (source order in, frame order out).
  auto tinted = [&](__m128i p16) {
    __m128i c = div255(_mm_mullo_epi16(p16, tint));
    if constexpr (kSwap) c = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    return c;
  };
  auto mixed = [&](__m128i c, __m128i o) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if constexpr (kOp == BlitOp::kBlend) {
      // The alpha slot multiplies 255: a + (frame alpha) * (255 - a) / 255.
      const __m128i q = _mm_or_si128(_mm_and_si128(c, colours), alphaOnly);
      return div255(_mm_add_epi16(_mm_mullo_epi16(q, a), _mm_mullo_epi16(o, _mm_sub_epi16(c255, a))));
    } else {
      return _mm_and_si128(div255(_mm_mullo_epi16(c, a)), colours);  // the frame's alpha gains nothing
    }
  };
#endif
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + static_cast<long>(y) * srcPitch;
    uint8_t* d = dst + static_cast<long>(y) * dstPitch;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alphaBytes), zero)) == 0xffff) continue;
      const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x * 4));
      const __m128i lo = mixed(tinted(_mm_unpacklo_epi8(p, zero)), _mm_unpacklo_epi8(o, zero));
      const __m128i hi = mixed(tinted(_mm_unpackhi_epi8(p, zero)), _mm_unpackhi_epi8(o, zero));
      __m128i out = kOp == BlitOp::kBlend ? _mm_packus_epi16(lo, hi) : _mm_adds_epu8(o, _mm_packus_epi16(lo, hi));
      if constexpr (kKeepX) out = _mm_or_si128(_mm_andnot_si128(alphaBytes, out), _mm_and_si128(o, alphaBytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), out);
    }
#endif
    if (x < w) Rows<true, kOp>(s + x * 4, srcPitch, w - x, 1, d + x * 4, dstPitch, l, tr, tg, tb, ta);
  }
}

template <BlitOp kOp>
void Dispatch(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& l,
              uint8_t tr, uint8_t tg, uint8_t tb, uint8_t ta) {
  const bool plain = (tr & tg & tb & ta) == 255;
  const bool rgba = l.r == 0 && l.g == 8 && l.b == 16 && l.a == 24;
  const bool bgra = l.r == 16 && l.g == 8 && l.b == 0 && (l.a == 24 || !l.hasAlpha);
  if constexpr (kOp != BlitOp::kCopy) {
    // Light goes this way tinted or not (a tint of 255 changes nothing in its arithmetic).
    if ((!plain || kOp == BlitOp::kAdd) && (rgba || bgra)) {
      if (rgba && l.hasAlpha) TintedRows<false, kOp, false>(src, srcPitch, w, h, dst, dstPitch, l, tr, tg, tb, ta);
      else if (rgba) TintedRows<false, kOp, true>(src, srcPitch, w, h, dst, dstPitch, l, tr, tg, tb, ta);
      else if (l.hasAlpha) TintedRows<true, kOp, false>(src, srcPitch, w, h, dst, dstPitch, l, tr, tg, tb, ta);
      else TintedRows<true, kOp, true>(src, srcPitch, w, h, dst, dstPitch, l, tr, tg, tb, ta);
      return;
    }
  }
  if (plain && rgba && l.hasAlpha) FastRows<false, kOp>(src, srcPitch, w, h, dst, dstPitch);
  else if (plain && bgra) FastRows<true, kOp>(src, srcPitch, w, h, dst, dstPitch);
  else if (plain) Rows<false, kOp>(src, srcPitch, w, h, dst, dstPitch, l, 255, 255, 255, 255);
  else Rows<true, kOp>(src, srcPitch, w, h, dst, dstPitch, l, tr, tg, tb, ta);
}

}  // namespace

void BlitRgba(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& layout,
              uint8_t tintR, uint8_t tintG, uint8_t tintB, uint8_t tintA, BlitOp op) {
  if (!src || !dst || w <= 0 || h <= 0) return;
  switch (op) {
    case BlitOp::kCopy: Dispatch<BlitOp::kCopy>(src, srcPitch, w, h, dst, dstPitch, layout, tintR, tintG, tintB, tintA); break;
    case BlitOp::kBlend: Dispatch<BlitOp::kBlend>(src, srcPitch, w, h, dst, dstPitch, layout, tintR, tintG, tintB, tintA); break;
    case BlitOp::kAdd: Dispatch<BlitOp::kAdd>(src, srcPitch, w, h, dst, dstPitch, layout, tintR, tintG, tintB, tintA); break;
  }
}

}  // namespace eng
