// Copying pictures onto frames of either byte order gives the same colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/image/Blit.h"

namespace {
using namespace eng;

struct Rgba {
  int r, g, b, a;
};

// One source pixel onto one frame pixel; the frame pixel read back as R G B A.
Rgba Blend(Rgba src, Rgba under, const PixelLayout& l, BlitOp op, uint8_t tint = 255, uint8_t tintA = 255) {
  const uint8_t s[4] = {static_cast<uint8_t>(src.r), static_cast<uint8_t>(src.g), static_cast<uint8_t>(src.b),
                        static_cast<uint8_t>(src.a)};
  auto put = [&](int v, int shift) { return static_cast<uint32_t>(v) << shift; };
  uint32_t d = put(under.r, l.r) | put(under.g, l.g) | put(under.b, l.b) | (l.hasAlpha ? put(under.a, l.a) : 0);
  BlitRgba(s, 4, 1, 1, reinterpret_cast<uint8_t*>(&d), 4, l, tint, tint, tint, tintA, op);
  auto get = [&](int shift) { return static_cast<int>((d >> shift) & 255); };
  return {get(l.r), get(l.g), get(l.b), l.hasAlpha ? get(l.a) : 255};
}

TEST(BlitRgba, EveryLayoutGivesTheSameColours) {
  const PixelLayout rgba{0, 8, 16, 24, true}, bgra{16, 8, 0, 24, true}, xrgb{16, 8, 0, 24, false},
      odd{24, 16, 8, 0, true};
  struct Case {
    Rgba src, under;
    BlitOp op;
    uint8_t tint, tintA;
    Rgba want;
  } cases[] = {
      {{200, 100, 50, 255}, {1, 2, 3, 255}, BlitOp::kBlend, 255, 255, {200, 100, 50, 255}},  // opaque covers
      {{200, 100, 50, 0}, {1, 2, 3, 255}, BlitOp::kBlend, 255, 255, {1, 2, 3, 255}},        // clear leaves
      {{255, 0, 0, 128}, {0, 0, 255, 255}, BlitOp::kBlend, 255, 255, {128, 0, 127, 255}},   // half and half
      {{10, 20, 30, 40}, {5, 6, 7, 8}, BlitOp::kCopy, 255, 255, {10, 20, 30, 40}},          // copied as is
      {{200, 200, 200, 255}, {100, 0, 250, 255}, BlitOp::kAdd, 255, 255, {255, 200, 255, 255}},  // light saturates
      {{255, 255, 255, 255}, {0, 0, 0, 255}, BlitOp::kBlend, 128, 255, {128, 128, 128, 255}},    // tinted
  };
  for (const auto& c : cases)
    for (const PixelLayout& l : {rgba, bgra, xrgb, odd}) {
      const Rgba got = Blend(c.src, c.under, l, c.op, c.tint, c.tintA);
      EXPECT_NEAR(got.r, c.want.r, 1) << l.r << " " << static_cast<int>(c.op);
      EXPECT_NEAR(got.g, c.want.g, 1);
      EXPECT_NEAR(got.b, c.want.b, 1);
      if (l.hasAlpha && c.op != BlitOp::kCopy) {
        EXPECT_NEAR(got.a, c.want.a, 1);
      }
    }
}

TEST(BlitRgba, RowsAndPitchesAreRespected) {
  // A 3 x 2 source inside a wider picture, onto the middle of a 5 x 4 frame.
  std::vector<uint8_t> src(4 * 4 * 2, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = &src[(y * 4 + x) * 4];
      p[0] = static_cast<uint8_t>(10 * (x + 1)), p[1] = static_cast<uint8_t>(y), p[3] = 255;
    }
  std::vector<uint32_t> frame(5 * 4, 0xdeadbeef);
  BlitRgba(src.data(), 16, 3, 2, reinterpret_cast<uint8_t*>(&frame[1 * 5 + 1]), 20, PixelLayout{}, 255, 255, 255,
           255, BlitOp::kBlend);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
      if (!inside) {
        EXPECT_EQ(frame[y * 5 + x], 0xdeadbeefu) << x << "," << y;
      } else {
        EXPECT_EQ(frame[y * 5 + x] & 255, 10u * static_cast<uint32_t>(x)) << x << "," << y;
        EXPECT_EQ((frame[y * 5 + x] >> 8) & 255, static_cast<uint32_t>(y - 1));
      }
    }
}

TEST(BlitRgba, APixelComesOutTheSameWhereverTheCopyStarts) {
  // A copy cut by a region's edge starts at another pixel than the whole copy: four pixels at a
  // time or one at a time, every pixel must come out the same.
  std::vector<uint8_t> src(4 * 23);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>((i * 97 + 13) % 256);
  for (int k = 0; k < 23; k += 5) src[k * 4 + 3] = 255;
  for (int k = 2; k < 23; k += 7) src[k * 4 + 3] = 0;
  for (const PixelLayout& l : {PixelLayout{0, 8, 16, 24, true}, PixelLayout{16, 8, 0, 24, false}}) {
    for (BlitOp op : {BlitOp::kBlend, BlitOp::kAdd, BlitOp::kCopy})
      for (uint8_t tint : {uint8_t{255}, uint8_t{77}}) {
        std::vector<uint32_t> whole(23), single(23);
        for (int i = 0; i < 23; ++i) whole[i] = single[i] = 0x80402010u * static_cast<uint32_t>(i + 1);
        BlitRgba(src.data(), 0, 23, 1, reinterpret_cast<uint8_t*>(whole.data()), 0, l, 255, tint, 200, tint, op);
        for (int i = 0; i < 23; ++i)
          BlitRgba(src.data() + i * 4, 0, 1, 1, reinterpret_cast<uint8_t*>(&single[i]), 0, l, 255, tint, 200, tint, op);
        for (int i = 0; i < 23; ++i) EXPECT_EQ(whole[i], single[i]) << i << " op " << static_cast<int>(op);
      }
  }
}

TEST(BlitRgba, TintsAndLightComeOutExactlyAlikeInEveryLayout) {
  // The usual frame layouts take a faster way than any other; a tinted sprite or light must give
  // the very same channels there as one channel at a time (the frame's own fourth byte too).
  const int n = 4096;
  std::vector<uint8_t> src(4 * n);
  std::vector<uint32_t> under(n);
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (auto& b : src) b = static_cast<uint8_t>(next() >> 24);
  for (int i = 0; i < n; i += 3) src[i * 4 + 3] = static_cast<uint8_t>(i % 2 ? 255 : 0);
  for (auto& u : under) u = next();
  struct Fast {
    PixelLayout l;
    int r, g, b, a;  // where the odd layout's bytes go
  };
  const Fast fast[] = {{{0, 8, 16, 24, true}, 0, 8, 16, 24}, {{16, 8, 0, 24, true}, 16, 8, 0, 24},
                       {{16, 8, 0, 24, false}, 16, 8, 0, 24}};
  for (BlitOp op : {BlitOp::kBlend, BlitOp::kAdd})
    for (int t = 0; t < 2; ++t) {
      const uint8_t tr = t ? 200 : 255, tg = t ? 90 : 255, tb = t ? 13 : 255, ta = t ? 230 : 255;
      if (op == BlitOp::kBlend && t == 0) continue;  // untinted blending rounds its own way
      for (const Fast& f : fast) {
        const PixelLayout odd{24, 16, 8, 0, f.l.hasAlpha};
        // The same frame in both layouts.
        std::vector<uint32_t> a(n), b(n);
        for (int i = 0; i < n; ++i) {
          const uint32_t u = under[i];
          const uint32_t c[4] = {u & 255, (u >> 8) & 255, (u >> 16) & 255, u >> 24};
          a[i] = c[0] << odd.r | c[1] << odd.g | c[2] << odd.b | c[3] << odd.a;
          b[i] = c[0] << f.r | c[1] << f.g | c[2] << f.b | c[3] << f.a;
        }
        BlitRgba(src.data(), 4 * 64, 63, n / 64, reinterpret_cast<uint8_t*>(a.data()), 4 * 64, odd, tr, tg, tb, ta, op);
        BlitRgba(src.data(), 4 * 64, 63, n / 64, reinterpret_cast<uint8_t*>(b.data()), 4 * 64, f.l, tr, tg, tb, ta, op);
        int off = 0;
        for (int i = 0; i < n; ++i) {
          const uint32_t x = a[i], y = b[i];
          const bool same = ((x >> odd.r) & 255) == ((y >> f.r) & 255) && ((x >> odd.g) & 255) == ((y >> f.g) & 255) &&
                            ((x >> odd.b) & 255) == ((y >> f.b) & 255) && ((x >> odd.a) & 255) == ((y >> f.a) & 255);
          off += !same;
        }
        EXPECT_EQ(off, 0) << "op " << static_cast<int>(op) << " tint " << t << " layout " << f.l.r << f.l.hasAlpha;
      }
    }
}

}  // namespace
