// Turning pictures for the software renderer's turned sprites.
#include <gtest/gtest.h>

#include "platform/image/Image.h"
#include "platform/image/Turn.h"

namespace {
using namespace eng;

Image Picture(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.SetPixel(x, y, Color32{static_cast<uint8_t>(20 + x * 9), static_cast<uint8_t>(30 + y * 7), 200, 255});
  return img;
}

TEST(TurnImage, NoTurnKeepsEveryPixelAndFadesOnlyOutsideIt) {
  const Image img = Picture(12, 9);
  const TurnedImage t = TurnImage(img.data(), 12, 9, 12 * 4, 0, 6, 4.5f, false, false);
  ASSERT_EQ(t.offsetX, 0);
  ASSERT_EQ(t.offsetY, 0);
  ASSERT_EQ(t.image.width(), 12);
  ASSERT_EQ(t.image.height(), 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(t.image.GetPixel(x, y), img.GetPixel(x, y)) << x << "," << y;
}

TEST(TurnImage, AQuarterTurnIsClockwiseOnScreen) {
  // A 10 x 4 bar with one red pixel at its right end, turned 90 degrees about its centre,
  // stands 4 wide and 10 tall with the red pixel at the bottom (y grows downwards).
  Image img(10, 4);
  img.Fill(Color32{0, 0, 255, 255});
  img.SetPixel(9, 1, Color32{255, 0, 0, 255});
  img.SetPixel(9, 2, Color32{255, 0, 0, 255});
  const TurnedImage t = TurnImage(img.data(), 10, 4, 40, 90, 5, 2, false, false);
  EXPECT_EQ(t.image.width(), 4);
  EXPECT_EQ(t.image.height(), 10);
  EXPECT_EQ(t.offsetX, 3);
  EXPECT_EQ(t.offsetY, -3);
  EXPECT_EQ(t.image.GetPixel(1, 9), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t.image.GetPixel(1, 0), (Color32{0, 0, 255, 255}));
}

TEST(TurnImage, MirroringAndHalfTurnsAgree) {
  const Image img = Picture(8, 6);
  const TurnedImage both = TurnImage(img.data(), 8, 6, 32, 0, 4, 3, true, true);
  const TurnedImage half = TurnImage(img.data(), 8, 6, 32, 180, 4, 3, false, false);
  ASSERT_EQ(both.image.width(), half.image.width());
  ASSERT_EQ(both.image.height(), half.image.height());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(both.image.GetPixel(x, y), img.GetPixel(7 - x, 5 - y));
      EXPECT_EQ(half.image.GetPixel(x + half.offsetX - both.offsetX, y + half.offsetY - both.offsetY),
                img.GetPixel(7 - x, 5 - y));
    }
}

TEST(TurnImage, EdgesFadeWithoutADarkFringe) {
  // A white picture turned by an odd angle: every pixel is white at whatever alpha it has.
  Image img(16, 16);
  img.Fill(Color32{255, 255, 255, 255});
  const TurnedImage t = TurnImage(img.data(), 16, 16, 64, 33, 8, 8, false, false);
  int partial = 0;
  for (int y = 0; y < t.image.height(); ++y)
    for (int x = 0; x < t.image.width(); ++x) {
      Color32 c = t.image.GetPixel(x, y);
      if (c.a == 0) continue;
      partial += c.a < 255;
      EXPECT_GE(c.r, 250) << x << "," << y;
      EXPECT_GE(c.g, 250);
      EXPECT_GE(c.b, 250);
    }
  EXPECT_GT(partial, 20);  // the turned edges are soft
}

}  // namespace
