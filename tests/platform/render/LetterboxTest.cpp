// The letterbox every part shares (drawing, the window's pointer, the page's widget finder),
// and the software renderer's cut of a copy to its picture and clip.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/render/FrameBlit.h"
#include "platform/render/Letterbox.h"

namespace {
using namespace eng;

// One output size in pixels with the scale and offsets expected for it. The smaller ratio to the
// 1080 x 1920 reference decides: 400 x 240 gives min(0.370, 0.125) = 0.125, so the picture is 135
// wide and (400 - 135) / 2 = 132.5 is left on either side.
struct Fitted {
  int w, h;
  float scale, offsetX, offsetY;
};

TEST(Letterbox, FitsTheReferenceWholeAndCentresIt) {
  for (const Fitted& f : {Fitted{1080, 1920, 1, 0, 0}, Fitted{540, 960, 0.5f, 0, 0},
                          Fitted{400, 240, 0.125f, 132.5f, 0},  // landscape: bars left and right
                          Fitted{540, 1200, 0.5f, 0, 120}}) {  // a tall phone: bars above and below
    const Letterbox b = Letterbox::Fit(f.w, f.h);
    EXPECT_FLOAT_EQ(b.scale, f.scale) << f.w << "x" << f.h;
    EXPECT_FLOAT_EQ(b.offsetX, f.offsetX) << f.w << "x" << f.h;
    EXPECT_FLOAT_EQ(b.offsetY, f.offsetY) << f.w << "x" << f.h;
    // The two coordinates differ, so swapped axes, or an offset applied in one direction alone,
    // would show in the round trip.
    const Vec2 p = b.ToReference(b.ToOutput({300, 1700}));
    EXPECT_NEAR(p.x, 300, 1e-3);
    EXPECT_NEAR(p.y, 1700, 1e-3);
  }
  // No output at all still gives a usable box (no division by zero later).
  EXPECT_FLOAT_EQ(Letterbox::Fit(0, 0).scale, 1);
}

TEST(Letterbox, ACoveringRectangleReachesEveryPixelTheClipTouches) {
  // The height decides here: 535 / 1920 = 0.27865, which puts the clip's top edge at 55.73 and its
  // bottom edge at 77.18, both between pixels.
  const Letterbox b = Letterbox::Fit(301, 535);  // a fractional scale
  const Rect clip{100, 200, 333, 77};
  const PixelRect c = b.Covering(clip);
  EXPECT_LE(c.x, b.offsetX + clip.x * b.scale);
  EXPECT_LE(c.y, b.offsetY + clip.y * b.scale);
  // The near edges may not start late, but the far edges are allowed to end up to one pixel short.
  EXPECT_GE(c.x + c.w, b.offsetX + (clip.x + clip.w) * b.scale - 1);
  EXPECT_GE(c.y + c.h, b.offsetY + (clip.y + clip.h) * b.scale - 1);
}

// A copy request: src is in the picture's pixels, x and y are where its corner goes in the frame.
// The two expected rectangles have equal sizes, as a cut on one side must also be made on the
// other.
struct Placed {
  const char* what;
  PixelRect src;
  int x, y;
  PixelRect wantFrom, wantTo;
};

TEST(FrameBlit, ACopyIsCutToItsPictureAndToTheClip) {
  const PixelRect bounds{10, 10, 100, 100};  // the clip inside a larger frame
  for (const Placed& p : {
           // The clip covers 10 to 110 on both axes. Placed at (0, 5), a copy loses 10 columns and
           // 5 rows, so it reads from (10, 5) and keeps 10 x 15. A source starting at -5 moves its
           // target from 20 to 25.
           Placed{"inside", {0, 0, 20, 20}, 30, 30, {0, 0, 20, 20}, {30, 30, 20, 20}},
           Placed{"over the clip's top-left", {0, 0, 20, 20}, 0, 5, {10, 5, 10, 15}, {10, 10, 10, 15}},
           Placed{"over its bottom-right", {4, 4, 20, 20}, 100, 105, {4, 4, 10, 5}, {100, 105, 10, 5}},
           Placed{"a source past the picture", {40, 40, 30, 30}, 20, 20, {40, 40, 24, 24}, {20, 20, 24, 24}},
           Placed{"a source before the picture", {-5, -5, 10, 10}, 20, 20, {0, 0, 5, 5}, {25, 25, 5, 5}},
       }) {
    const BlitSpan s = PlaceBlit(64, 64, p.src, p.x, p.y, bounds);
    EXPECT_EQ(s.from, p.wantFrom) << p.what;
    EXPECT_EQ(s.to, p.wantTo) << p.what;
  }
  EXPECT_TRUE(PlaceBlit(64, 64, {0, 0, 20, 20}, 200, 200, bounds).Empty());  // outside the clip
  // The target lies within the clip, but source column 70 is beyond the picture's 64.
  EXPECT_TRUE(PlaceBlit(64, 64, {70, 0, 20, 20}, 20, 20, bounds).Empty());   // outside the picture
}

TEST(FrameBlit, OnlyTheSpanChanges) {
  Image pic(4, 4);
  pic.Fill(Color32{200, 100, 50, 255});
  std::vector<uint8_t> frame(8 * 8 * 4, 0);
  const FramePixels f{frame.data(), 8, 8, 8 * 4, PixelLayout{}};
  // The 4 x 4 picture at (6, 6) overhangs the 8 x 8 frame, leaving a 2 x 2 corner to be written.
  BlitOnto(f, pic, PlaceBlit(4, 4, {0, 0, 4, 4}, 6, 6, {0, 0, 8, 8}), 255, 255, 255, 255, BlitOp::kCopy);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(frame[(y * 8 + x) * 4], x >= 6 && y >= 6 ? 200 : 0) << x << "," << y;
}

// A blended fill straight onto the frame gives exactly the pixels of SDL's software renderer.
TEST(FrameBlit, ABlendedFillEqualsTheSoftwareRenderers) {
  constexpr int kW = 64, kH = 8;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  ASSERT_NE(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::vector<uint8_t> start(kW * kH * 4);
  // A varied background, alpha bytes included, exercises the blend's rounding on many values.
  for (size_t i = 0; i < start.size(); ++i) start[i] = static_cast<uint8_t>(i * 37 + i / 7);
  for (const SDL_Color c : {SDL_Color{0, 0, 0, 140}, SDL_Color{255, 255, 255, 1}, SDL_Color{12, 200, 99, 254},
                            SDL_Color{255, 0, 128, 255}, SDL_Color{40, 50, 60, 0}}) {
    std::vector<uint8_t> mine = start;
    SDL_LockSurface(s);
    // Rows are copied one at a time because the surface's pitch may be wider than its pixels.
    for (int y = 0; y < kH; ++y) std::copy_n(&start[y * kW * 4], kW * 4, static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    SDL_UnlockSurface(s);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const SDL_Rect rect{3, 1, 50, 6};
    SDL_RenderFillRect(r, &rect);
    // SDL may queue drawing commands; without the flush the surface might be compared before the
    // fill reaches it.
    SDL_RenderFlush(r);
    const FramePixels f{mine.data(), kW, kH, kW * 4, PixelLayout{}};
    BlendFillOnto(f, {3, 1, 50, 6}, c.r, c.g, c.b, c.a);
    SDL_LockSurface(s);
    int wrong = 0;
    // Every byte of the frame is compared, so a wrong alpha or a write outside the rectangle
    // counts too.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW * 4; ++x) wrong += static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x] != mine[y * kW * 4 + x];
    SDL_UnlockSurface(s);
    EXPECT_EQ(wrong, 0) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << " alpha " << int(c.a);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}

}  // namespace
