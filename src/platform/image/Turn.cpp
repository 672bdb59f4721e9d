#include "platform/image/Turn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {
// 255 * 65536 / alpha, rounded: straight colour = premultiplied * this >> 16.
struct Unpremultiply {
  uint32_t k[256];
  Unpremultiply() {
    k[0] = 0;
    for (uint32_t a = 1; a < 256; ++a) k[a] = (255u * 65536u + a / 2) / a;
  }
};
const Unpremultiply kUnpremultiply;

inline uint64_t Spread(uint32_t x) { return (x & 0xffu) | (static_cast<uint64_t>((x >> 16) & 0xffu) << 32); }
}  // namespace

TurnSource MakeTurnSource(const uint8_t* rgba, int w, int h, int stride, bool flipX, bool flipY) {
  TurnSource src;
  if (!rgba || w <= 0 || h <= 0) return src;
  src.width = w;
  src.height = h;
  // A transparent border of one pixel: the bilinear taps never leave the buffer, and the edges
  // fade out over one pixel as they should.
  const int pw = w + 2, ph = h + 2;
  src.pixels.assign(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint32_t* to = src.pixels.data() + static_cast<size_t>(flipY ? h - y : y + 1) * pw + 1;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + static_cast<size_t>(x) * 4;
      const uint32_t al = p[3];
      const uint32_t r = (p[0] * al + 127) / 255, g = (p[1] * al + 127) / 255, b = (p[2] * al + 127) / 255;
      to[flipX ? w - 1 - x : x] = r | g << 8 | b << 16 | al << 24;
    }
  }
  return src;
}

TurnedImage TurnImage(const uint8_t* rgba, int w, int h, int stride, float degrees, float cx, float cy, bool flipX,
                      bool flipY) {
  return TurnImage(MakeTurnSource(rgba, w, h, stride, flipX, flipY), degrees, cx, cy);
}

namespace {
// The size and place of the turned copy, without making it.
struct TurnedPlaceInfo {
  int offsetX = 0, offsetY = 0, width = 0, height = 0;
};

TurnedPlaceInfo TurnedBox(int w, int h, float degrees, float cx, float cy) {
  TurnedPlaceInfo box;
  if (w <= 0 || h <= 0) return box;
  const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (auto [qx, qy] : {std::pair<double, double>{0, 0}, {w, 0}, {0, h}, {w, h}}) {
    double rx = cx + (qx - cx) * c - (qy - cy) * s, ry = cy + (qx - cx) * s + (qy - cy) * c;
    minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
  }
  // Corners a rounding error away from a whole pixel (a half turn's sine is not quite 0)
  // count as on it.
  constexpr double kSnap = 1e-6;
  box.offsetX = static_cast<int>(std::floor(minX + kSnap));
  box.offsetY = static_cast<int>(std::floor(minY + kSnap));
  box.width = static_cast<int>(std::ceil(maxX - kSnap)) - box.offsetX;
  box.height = static_cast<int>(std::ceil(maxY - kSnap)) - box.offsetY;
  if (box.width <= 0 || box.height <= 0 || static_cast<int64_t>(box.width) * box.height > (int64_t{1} << 26))
    box.width = box.height = 0;
  return box;
}

// Premultiplied RGBA back to straight alpha.
inline uint32_t Straight(uint32_t p) {
  const uint32_t al = p >> 24;
  if (al == 255 || al == 0) return p;
  const uint32_t k = kUnpremultiply.k[al];
  const uint32_t r = std::min<uint32_t>(255, ((p & 255) * k + 32768) >> 16);
  const uint32_t g = std::min<uint32_t>(255, (((p >> 8) & 255) * k + 32768) >> 16);
  const uint32_t b = std::min<uint32_t>(255, (((p >> 16) & 255) * k + 32768) >> 16);
  return r | g << 8 | b << 16 | al << 24;
}

// One bilinear sample of the four premultiplied texels at p (row stride pw), weights in 1/256.
inline uint32_t Bilinear(const uint32_t* p, int pw, uint32_t fx, uint32_t fy) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pw)), zero);
  const __m128i down = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                                    _mm_mullo_epi16(bottom, _mm_set1_epi16(static_cast<short>(fy)))),
                                      8);
  const __m128i across = _mm_srli_epi16(
      _mm_add_epi16(_mm_mullo_epi16(down, _mm_set1_epi16(static_cast<short>(256 - fx))),
                    _mm_mullo_epi16(_mm_srli_si128(down, 8), _mm_set1_epi16(static_cast<short>(fx)))),
      8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(across, zero)));
#else
  const uint32_t p00 = p[0], p10 = p[1], p01 = p[pw], p11 = p[pw + 1];
  uint32_t out = 0;
  for (int k = 0; k < 32; k += 8) {
    const uint32_t top = ((p00 >> k) & 255) * (256 - fx) + ((p10 >> k) & 255) * fx;
    const uint32_t bottom = ((p01 >> k) & 255) * (256 - fx) + ((p11 >> k) & 255) * fx;
    out |= ((top * (256 - fy) + bottom * fy) >> 16) << k;
  }
  return out;
#endif
}
// Narrows [lo, hi) to about the i with 0 <= x0 + i * dx < end (a step wider at each end; the
// caller settles the ends exactly).
void Narrow(int64_t x0, int64_t dx, int64_t end, int& lo, int& hi) {
  auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  auto ceilDiv = [&](int64_t a, int64_t b) { return -floorDiv(-a, b); };
  const int64_t last = end - 1;
  int64_t first = 0, past = 0;
  if (dx > 0) {
    first = ceilDiv(-x0, dx), past = floorDiv(last - x0, dx) + 1;
  } else if (dx < 0) {
    first = ceilDiv(x0 - last, -dx), past = floorDiv(x0, -dx) + 1;
  } else {
    first = 0, past = x0 >= 0 && x0 <= last ? hi : 0;
  }
  const int64_t l = std::clamp<int64_t>(std::max<int64_t>(lo, first - 1), lo, hi);
  const int64_t h = std::clamp<int64_t>(std::min<int64_t>(hi, past + 1), l, hi);
  lo = static_cast<int>(l), hi = static_cast<int>(h);
}

// Makes the turned copy into `out` (box.width x box.height RGBA pixels, `pitch` bytes a row);
// every pixel is written.
void TurnInto(const TurnSource& source, float degrees, float cx, float cy, const TurnedPlaceInfo& box, uint8_t* out,
              int pitch) {
  const int w = source.width, h = source.height;
  const int ox = box.offsetX, oy = box.offsetY, ow = box.width, oh = box.height;
  const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const int pw = w + 2, ph = h + 2;
  const uint32_t* pre = source.pixels.data();
  // Each output pixel's centre, turned back into the source; 16.16 fixed point along a row.
  constexpr int kOne = 1 << 16;
  const int64_t du = std::llround(c * kOne), dv = std::llround(-s * kOne);
  for (int j = 0; j < oh; ++j) {
    const double qx = ox + 0.5 - cx, qy = oy + j + 0.5 - cy;
    // Source position of this row's first pixel in the bordered source (+1), less half a
    // pixel so that texel centres sit on whole numbers.
    const double u0 = cx + qx * c + qy * s + 0.5, v0 = cy - qx * s + qy * c + 0.5;
    int64_t u = std::llround(u0 * kOne), v = std::llround(v0 * kOne);
    uint32_t* d = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(j) * static_cast<size_t>(pitch));
    // The pixels of this row whose taps fall inside the source form one run (a line across a
    // box): found from the two slabs, then only that run is sampled.
    auto inside = [&](int i) {
      const int64_t iu = (u + i * du) >> 16, iv = (v + i * dv) >> 16;
      return iu >= 0 && iv >= 0 && iu < pw - 1 && iv < ph - 1;
    };
    int lo = 0, hi = ow;
    Narrow(u, du, (static_cast<int64_t>(pw) - 1) << 16, lo, hi);
    Narrow(v, dv, (static_cast<int64_t>(ph) - 1) << 16, lo, hi);
    while (lo < hi && !inside(lo)) ++lo;
    while (hi > lo && !inside(hi - 1)) --hi;
    while (lo > 0 && inside(lo - 1)) --lo;
    while (hi < ow && inside(hi)) ++hi;
    std::fill(d, d + lo, 0u);
    std::fill(d + std::max(lo, hi), d + ow, 0u);
    int64_t uu = u + lo * du, vv = v + lo * dv;
    for (int i = lo; i < hi; ++i, uu += du, vv += dv) {
      const int64_t iu = uu >> 16, iv = vv >> 16;
      const uint32_t fx = static_cast<uint32_t>(uu & 0xffff) >> 8, fy = static_cast<uint32_t>(vv & 0xffff) >> 8;
      d[i] = Straight(Bilinear(pre + iv * pw + iu, pw, fx, fy));
    }
  }
}

}  // namespace

TurnedImage TurnImage(const TurnSource& source, float degrees, float cx, float cy) {
  TurnedImage out;
  const TurnedPlaceInfo box = TurnedBox(source.width, source.height, degrees, cx, cy);
  if (box.width <= 0) return out;
  out.offsetX = box.offsetX;
  out.offsetY = box.offsetY;
  out.image = Image::ToBeFilled(box.width, box.height);  // TurnInto writes every pixel
  TurnInto(source, degrees, cx, cy, box, out.image.data(), box.width * 4);
  return out;
}

}  // namespace eng
