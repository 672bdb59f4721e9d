#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "platform/image/Dither.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"

namespace {

std::vector<uint8_t> ReadSourceFile(const std::string& relative) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(eng::files::ReadAllBytes(std::string(BC_SOURCE_DIR) + "/" + relative, bytes, error)) << error;
  return bytes;
}

eng::Image Decode(const std::vector<uint8_t>& bytes) {
  eng::Image image;
  std::string error;
  EXPECT_TRUE(eng::DecodePng(bytes.data(), bytes.size(), image, error)) << error;
  return image;
}

// A chunk put right after IHDR, with its checksum (built byte by byte: GCC 12 sees a range
// insert into a small vector as out of bounds).
std::vector<uint8_t> WithChunk(const std::vector<uint8_t>& png, const char* kind, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> chunk;
  for (int shift : {24, 16, 8, 0}) chunk.push_back(uint8_t(body.size() >> shift));
  for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(kind[i]));
  for (uint8_t b : body) chunk.push_back(b);
  const uLong crc = crc32(crc32(0, nullptr, 0), chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
  for (int shift : {24, 16, 8, 0}) chunk.push_back(uint8_t(crc >> shift));
  std::vector<uint8_t> out;
  for (size_t i = 0; i < png.size(); ++i) {
    if (i == 33)
      for (uint8_t b : chunk) out.push_back(b);
    out.push_back(png[i]);
  }
  return out;
}

}  // namespace

// The browser package's backdrops are stored without their noise (tools/pngpack/dither.py):
// the top rows of the menu's backdrop, stored that way, decode to exactly the packaged rows.
TEST(DitherTest, ABackdropStoredWithoutItsNoiseDecodesToThePackagedPixels) {
  const std::vector<uint8_t> smooth = ReadSourceFile("tests/platform/image/data/backdrop_top_rows.png");
  ASSERT_TRUE(eng::FindDitherNote(smooth.data(), smooth.size()).has_value());
  const eng::Image rows = Decode(smooth);
  const eng::Image packaged = Decode(ReadSourceFile("assets/sprites/background_menu.png"));
  ASSERT_EQ(rows.width(), packaged.width());
  ASSERT_GT(rows.height(), 0);
  EXPECT_EQ(std::memcmp(rows.data(), packaged.data(), rows.byteSize()), 0)
      << "the art tool's noise and the decoder's differ (was the backdrop painted again? then run "
         "tools/pngpack/dither.py on its top rows for this file)";
  // Decoded a band of rows at a time (the browser's first screen), the noise is the same.
  eng::PngInParts parts(smooth.data(), smooth.size());
  while (!parts.Decode(0.0)) {
  }
  ASSERT_TRUE(parts.ok()) << parts.error();
  const eng::Image inParts = parts.Take();
  ASSERT_EQ(inParts.byteSize(), rows.byteSize());
  EXPECT_EQ(std::memcmp(inParts.data(), rows.data(), rows.byteSize()), 0);
}

// A note of the wrong size is no note: the pixels come as stored. Transparent pixels get no
// noise, as the art tool gives them none.
TEST(DitherTest, OnlyAWholeNoteAddsNoiseAndOnlyToOpaquePixels) {
  eng::Image flat(64, 2);
  flat.Fill({100, 150, 200, 255});
  flat.SetPixel(5, 1, {100, 150, 200, 128});
  std::vector<uint8_t> plain;
  std::string error;
  ASSERT_TRUE(eng::EncodePng(flat, plain, error)) << error;

  const eng::Image shortNote = Decode(WithChunk(plain, "diTH", {0, 0, 0, 0, 0}));
  EXPECT_EQ(std::memcmp(shortNote.data(), flat.data(), flat.byteSize()), 0);

  const eng::Image noisy = Decode(WithChunk(plain, "diTH", {0, 0, 0, 0, 0, 0, 0x12, 0x34, 0, 0, 0x07, 0xd0}));
  int changed = 0;
  for (int x = 0; x < 64; ++x) {
    const eng::Color32 p = noisy.GetPixel(x, 0);
    EXPECT_LE(std::abs(p.r - 100), 2);
    EXPECT_EQ(p.g - 150, p.r - 100) << "the same offset on every channel";
    EXPECT_EQ(p.b - 200, p.r - 100);
    changed += p.r != 100;
  }
  EXPECT_GT(changed, 16);
  EXPECT_EQ(noisy.GetPixel(5, 1), (eng::Color32{100, 150, 200, 128}));
}
