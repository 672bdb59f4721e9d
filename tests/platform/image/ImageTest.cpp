/*
 * Pins down the pixel buffer's contract: four bytes per pixel, rows without padding, zeros at
 * creation, and coordinates outside the image ignored on writes and read as transparent black.
 */
#include "platform/image/Image.h"

#include <gtest/gtest.h>

using eng::Color32;
using eng::Image;

TEST(ImageTest, NewImagesAreTransparentBlackAndEmptyOnesHaveNoPixels) {
  Image none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.width(), 0);
  // A zero or negative side gives an empty image instead of a failure.
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}}) EXPECT_TRUE(Image(w, h).empty()) << w << "x" << h;

  Image image(3, 2);
  EXPECT_FALSE(image.empty());
  EXPECT_EQ(image.width(), 3);
  EXPECT_EQ(image.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.GetPixel(x, y), (Color32{0, 0, 0, 0}));
}

TEST(ImageTest, PixelsArePackedRgbaRowsWithTheTopRowFirst) {
  Image image(3, 2);
  image.SetPixel(1, 0, {1, 2, 3, 4});
  image.SetPixel(0, 1, {5, 6, 7, 8});
  const uint8_t* d = image.data();
  EXPECT_EQ((std::vector<uint8_t>(d + 4, d + 8)), (std::vector<uint8_t>{1, 2, 3, 4}));
  // The second row starts at byte 3 * 4 = 12; padding between rows would break this.
  EXPECT_EQ((std::vector<uint8_t>(d + 12, d + 16)), (std::vector<uint8_t>{5, 6, 7, 8}));
  image.data()[20] = 99;  // (2, 1).r
  EXPECT_EQ(image.GetPixel(2, 1), (Color32{99, 0, 0, 0}));
}

TEST(ImageTest, OutOfRangeAccessIsHarmless) {
  Image image(2, 2);
  image.Fill({9, 9, 9, 9});
  // The INT32 extremes would overflow an offset computed before the range check.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, INT32_MAX}}) {
    image.SetPixel(x, y, {1, 1, 1, 1});
    EXPECT_EQ(image.GetPixel(x, y), (Color32{0, 0, 0, 0}));
  }
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image.data()[i], 9);
  Image().Fill({1, 2, 3, 4});  // nothing to fill, nothing to break
}
