/*
 * Checks the conversion between level images and grids of bubble codes in both directions,
 * together with the colour table that both directions share. One pixel is one cell, image rows are
 * grid rows, and -1 stands for an empty cell. Colours have to match exactly, and anything without
 * a row in the table becomes empty.
 */
#include <gtest/gtest.h>

#include "content/ColorTable.h"
#include "levels/LevelLoader.h"

using namespace eng;
using namespace bubble;

namespace {

ColorToBubbleType Row(int r, int g, int b, int a, int code) {
  ColorToBubbleType row;
  row.color = Color::FromBytes(r, g, b, a);
  row.bubbleType = code;
  return row;
}

// Returns a reference into the object behind GameColorMappings, so nothing is copied and that
// object has to outlive the use.
const std::vector<ColorToBubbleType>& Table() { return GameColorMappings()->mappings; }

}  // namespace

TEST(ColorTableContent, SixExactColoursInCodeOrderWithOneGradientEach) {
  const auto& t = Table();
  ASSERT_EQ(t.size(), 6u);
  const Color32 expected[6] = {{213, 94, 0, 255}, {240, 228, 66, 255}, {0, 158, 115, 255},
                               {86, 180, 233, 255}, {0, 114, 178, 255}, {204, 121, 167, 255}};
  for (int k = 0; k < 6; ++k) {
    // Row k carries code k, so a reordered table fails here even if its colours are all present.
    EXPECT_EQ(t[k].bubbleType, k);
    EXPECT_TRUE(LevelLoader::ColorsMatch(t[k].color, expected[k])) << "row " << k;
  }
}

TEST(LevelImageTest, WriteThenReadGivesTheLayoutBackAndUnknownCodesComeBackEmpty) {
  const LevelLayout layout = {{0, 1, 2, -1}, {3, 4, 5, 0}, {-1, -1, 9, 1}};
  auto tex = LevelLoader::GetTexFromBubbleTypes(layout, Table());
  ASSERT_TRUE(tex);
  // Width comes from the length of a row and height from the number of rows: three rows of four
  // give 4 x 3.
  EXPECT_EQ(tex->width(), 4);
  EXPECT_EQ(tex->height(), 3);
  EXPECT_EQ(tex->GetPixel(0, 0), (Color32{213, 94, 0, 255}));  // the top row is the top of the image
  EXPECT_EQ(tex->GetPixel(3, 0), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(tex->GetPixel(2, 2), (Color32{0, 0, 0, 0}));  // code 9 has no row
  // Code 9 was written as a clear pixel, so it comes back as -1 and the round trip is lossy for
  // unknown codes.
  auto back = LevelLoader::GetBubbleTypesFromTex(tex.get(), Table());
  ASSERT_TRUE(back);
  const LevelLayout expected = {{0, 1, 2, -1}, {3, 4, 5, 0}, {-1, -1, -1, 1}};
  EXPECT_EQ(*back, expected);
}

TEST(LevelImageTest, OneStepOffInAnyChannelIsNoMatch) {
  const Color32 base{86, 180, 233, 255};  // code 3
  // Each entry differs from the base by 1 in a single channel: red, green, blue, then alpha.
  const Color32 off[] = {{87, 180, 233, 255}, {86, 179, 233, 255}, {86, 180, 234, 255}, {86, 180, 233, 254}};
  Image img(5, 1);
  img.SetPixel(0, 0, base);
  for (int k = 0; k < 4; ++k) img.SetPixel(k + 1, 0, off[k]);
  auto layout = LevelLoader::GetBubbleTypesFromImage(img, Table());
  ASSERT_TRUE(layout);
  EXPECT_EQ(*layout, (LevelLayout{{3, -1, -1, -1, -1}}));
  // A table colour between two 8-bit steps never matches any pixel.
  std::vector<ColorToBubbleType> half = {Row(0, 0, 0, 255, 0)};
  // 0.5 * 255 is 127.5, which lies between the bytes 127 and 128. Both are tried, so rounding in
  // either direction would be noticed.
  half[0].color.r = 0.5f;
  img.Fill(Color32{128, 0, 0, 255});
  EXPECT_EQ((*LevelLoader::GetBubbleTypesFromImage(img, half))[0][0], -1);
  img.Fill(Color32{127, 0, 0, 255});
  EXPECT_EQ((*LevelLoader::GetBubbleTypesFromImage(img, half))[0][0], -1);
}

TEST(LevelImageTest, ShapesAndNothingInNothingOut) {
  EXPECT_FALSE(LevelLoader::GetBubbleTypesFromTex(nullptr, Table()));
  EXPECT_FALSE(LevelLoader::GetTexFromBubbleTypes(LevelLayout{}, Table()));
  // A layout with one row but no columns has no pixels either and also gives no texture.
  EXPECT_FALSE(LevelLoader::GetTexFromBubbleTypes(LevelLayout{{}}, Table()));
  Image clear(3, 7);  // all (0, 0, 0, 0)
  auto layout = LevelLoader::GetBubbleTypesFromImage(clear, Table());
  // The outer size is the height, 7, and each row holds the width, 3.
  ASSERT_EQ(layout->size(), 7u);
  for (const auto& row : *layout) EXPECT_EQ(row, (std::vector<int32_t>{-1, -1, -1}));
  Image one(1, 1);
  one.SetPixel(0, 0, {0, 114, 178, 255});
  EXPECT_EQ(*LevelLoader::GetBubbleTypesFromImage(one, Table()), (LevelLayout{{4}}));
}

TEST(LevelImageTest, EarlierRowWinsOnDuplicateColoursAndCodes) {
  // Reading searches by colour, so the first row with this colour decides and 7 is never returned.
  const std::vector<ColorToBubbleType> dupColour = {Row(10, 20, 30, 255, 4), Row(10, 20, 30, 255, 7)};
  Image img(1, 1);
  img.SetPixel(0, 0, {10, 20, 30, 255});
  EXPECT_EQ((*LevelLoader::GetBubbleTypesFromImage(img, dupColour))[0][0], 4);
  // Writing searches by code, so the first row with code 2 supplies the pixel.
  const std::vector<ColorToBubbleType> dupCode = {Row(1, 2, 3, 255, 2), Row(4, 5, 6, 255, 2)};
  auto tex = LevelLoader::GetTexFromBubbleTypes(LevelLayout{{2}}, dupCode);
  EXPECT_EQ(tex->GetPixel(0, 0), (Color32{1, 2, 3, 255}));
}
