/*
 * Checks the PNG encoder and decoder on round trips, on every pixel layout a small libpng writer
 * can produce, and on damaged or oversized input. Good bytes come either from the encoder under
 * test or from the independent writer, and many tests then alter them at fixed offsets. Refusals
 * mostly go through one helper, which decodes the same bytes in one call and again in steps, and
 * wants the same message from both. The size and memory tests lean on the fixed start of a PNG
 * file: an 8-byte signature followed by a 25-byte IHDR chunk, so offset 33 is the first place
 * where another chunk can be inserted.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "platform/image/Png.h"
#include "platform/image/PngTestWriter.h"
#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"

using eng::Color32;
using eng::Image;

namespace {

// Every kind of value a level image holds: fully transparent black and white (they
// must stay distinct), semi-transparent colours and opaque ones.
Image TestPattern(int w, int h) {
  // The casts keep only the low 8 bits, so the channels wrap instead of clamping: at x = 7, y = 0
  // red is 7 * 37 = 259, stored as 3. The fixed pixels below then overwrite some of these values.
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.SetPixel(x, y,
                     {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53 + x * 3),
                      static_cast<uint8_t>(x * y * 7), static_cast<uint8_t>((x + y * w) * 11)});
  image.SetPixel(0, 0, {0, 0, 0, 0});
  image.SetPixel(1, 0, {255, 255, 255, 0});
  image.SetPixel(2, 0, {10, 20, 30, 128});
  image.SetPixel(3, 0, {255, 0, 0, 255});
  // Colour at alpha 1 is the hardest to keep: a codec that multiplied colour by alpha and divided
  // it out again would lose {1, 2, 3} to rounding.
  image.SetPixel(0, 1, {1, 2, 3, 1});
  image.SetPixel(1, 1, {200, 100, 50, 254});
  return image;
}

// Also used as the rows given to WritePng, which takes its stride from the byte count. A
// comparison of two results says nothing about shape, so width and height need their own checks.
std::vector<uint8_t> RgbaRows(const Image& image) { return {image.data(), image.data() + image.byteSize()}; }

std::vector<uint8_t> Encode(const Image& image) {
  std::vector<uint8_t> bytes;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. After
  // a failure the caller goes on with whatever bytes were produced.
  EXPECT_TRUE(eng::EncodePng(image, bytes, error)) << error;
  return bytes;
}

// Reads row by row from the top left, the order in which the expected colour lists are written.
std::vector<Color32> Pixels(const Image& image) {
  std::vector<Color32> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) out.push_back(image.GetPixel(x, y));
  return out;
}

// The decode in parts (a backdrop over several frames), given no time at all: the least it
// can do a call.
bool DecodeInParts(const std::vector<uint8_t>& bytes, Image& out, std::string& error) {
  eng::PngInParts parts(bytes.data(), bytes.size());
  // The cap turns a decode that never finishes into a failure instead of a hang. On that path out
  // and error keep what the caller put in them.
  for (int calls = 0; !parts.Decode(0.0); ++calls)
    if (calls > 100000) return false;
  // The result is taken only after ok(); a failed decode overwrites out with an empty image, which
  // is what ExpectRefused looks for.
  out = parts.ok() ? parts.Take() : Image();
  error = parts.error();
  return parts.ok();
}

// Decoding must fail with a message and leave nothing behind, at once or in parts alike.
void ExpectRefused(const std::vector<uint8_t>& bytes, const std::string& what, const std::string& expectedStart = "") {
  // Starts with a picture in it, so that finding it empty afterwards proves the failed decode
  // cleared it.
  Image image(2, 2);
  std::string error;
  EXPECT_FALSE(eng::DecodePng(bytes, image, error)) << what;
  EXPECT_TRUE(image.empty()) << what;
  EXPECT_FALSE(error.empty()) << what;
  if (!expectedStart.empty()) {
    // Searching backwards from position 0 can only match at the very start, so 0 means the message
    // begins with the expected text.
    EXPECT_EQ(error.rfind(expectedStart, 0), 0u) << what << ": " << error;
  }
  Image parts(2, 2);
  std::string partsError;
  EXPECT_FALSE(DecodeInParts(bytes, parts, partsError)) << what;
  EXPECT_TRUE(parts.empty()) << what;
  // The whole text is compared, so a new message on one decoding path has to appear on the other
  // too.
  EXPECT_EQ(partsError, error) << what;
}

}  // namespace

TEST(PngTest, EncodeThenDecodeKeepsEveryPixelExactly) {
  Image original = TestPattern(7, 5);
  std::vector<uint8_t> bytes = Encode(original);
  // 33 bytes are the signature (8) and IHDR (4 length + 4 type + 13 data + 4 CRC). The check also
  // makes the fixed indexes below valid.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes[24], 8);  // bit depth
  EXPECT_EQ(bytes[25], 6);  // colour type RGBA
  EXPECT_EQ(bctest::FindChunk(bytes, "IHDR"), 12u);
  // FindChunk returns 0 for a chunk that is absent; a real type field cannot be there, since the
  // search starts after the signature.
  for (const char* extra : {"gAMA", "sRGB", "iCCP", "tEXt", "pHYs"}) EXPECT_EQ(bctest::FindChunk(bytes, extra), 0u);

  Image decoded;
  std::string error;
  ASSERT_TRUE(eng::DecodePng(bytes, decoded, error)) << error;
  EXPECT_EQ(decoded.width(), 7);
  EXPECT_EQ(decoded.height(), 5);
  EXPECT_EQ(RgbaRows(decoded), RgbaRows(original));
}

TEST(PngTest, EveryInputLayoutDecodesToTheExpectedRgba) {
  using bctest::TestPngLayout;
  struct Case {
    const char* what;
    TestPngLayout layout;
    std::vector<Color32> expected;
  };
  std::vector<Case> cases;
  {
    TestPngLayout s;
    s.width = 3;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    s.paletteAlpha = {0, 128};  // the third entry has no alpha: opaque
    s.rows = {0, 1, 2};
    cases.push_back({"palette + tRNS", s, {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}});
    s.bitDepth = 2;
    // Two bits per pixel from the high end: 00, 01, 10 are entries 0, 1 and 2, and the last 00 is
    // padding.
    s.rows = {0b00011000};
    cases.push_back({"2-bit palette + tRNS", s, {{255, 0, 0, 0}, {0, 255, 0, 128}, {0, 0, 255, 255}}});
  }
  {
    TestPngLayout s;
    s.width = 2;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.rows = {0, 200};
    cases.push_back({"gray", s, {{0, 0, 0, 255}, {200, 200, 200, 255}}});
    s.grayKey = true;
    s.grayKeyValue = 200;
    // The pixel equal to the key loses only its alpha; its gray of 200 must survive.
    cases.push_back({"gray + tRNS key", s, {{0, 0, 0, 255}, {200, 200, 200, 0}}});
    // The same layout is reused, so the key has to be switched off before the 1-bit case.
    s.grayKey = false;
    s.bitDepth = 1;
    // The top two bits are the pixels 0 and 1; a 1-bit sample of 1 must be stretched to 255.
    s.rows = {0b01000000};
    cases.push_back({"1-bit gray", s, {{0, 0, 0, 255}, {255, 255, 255, 255}}});
  }
  {
    TestPngLayout s;
    s.width = 2;
    s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    s.rows = {10, 0, 20, 77};
    cases.push_back({"gray + alpha", s, {{10, 10, 10, 0}, {20, 20, 20, 77}}});
  }
  {
    TestPngLayout s;
    s.width = 2;
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.rows = {1, 2, 3, 250, 251, 252};
    cases.push_back({"rgb", s, {{1, 2, 3, 255}, {250, 251, 252, 255}}});
  }
  {
    // 16-bit samples that are 257 * v come back as v; others round to nearest.
    TestPngLayout s;
    s.width = 2;
    s.bitDepth = 16;
    s.colorType = PNG_COLOR_TYPE_RGBA;
    // 0x7f80 is 32640 = 127 * 257 + 1, so the nearest value is 127. Adding 128 and dropping the
    // low byte would give 128 instead.
    s.rows = {0x00, 0x00, 0xff, 0xff, 0x80, 0x80, 0x00, 0x00,  //
              0x12, 0x34, 0x01, 0x01, 0xfe, 0xfe, 0x7f, 0x80};
    cases.push_back({"16-bit rgba", s, {{0, 255, 128, 0}, {18, 1, 254, 127}}});
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.rows = {0x00, 0x00, 0xff, 0xff, 0x80, 0x80, 0x12, 0x34, 0x01, 0x01, 0xfe, 0xfe};
    cases.push_back({"16-bit rgb", s, {{0, 255, 128, 255}, {18, 1, 254, 255}}});
  }
  {
    // Adam7 with a size that leaves some passes empty and others ragged.
    Image pattern = TestPattern(9, 7);
    TestPngLayout s;
    s.width = 9;
    s.height = 7;
    s.interlaced = true;
    // The rows stay in plain top-to-bottom order even when interlaced; png_write_image splits them
    // into passes.
    s.rows = RgbaRows(pattern);
    cases.push_back({"interlaced rgba", s, Pixels(pattern)});
    // At 5 x 3 the third Adam7 pass, which begins at row 4, has no pixels at all.
    TestPngLayout p;
    p.width = 5;
    p.height = 3;
    p.interlaced = true;
    p.colorType = PNG_COLOR_TYPE_PALETTE;
    p.palette = {{9, 8, 7}, {6, 5, 4}};
    p.paletteAlpha = {3};
    std::vector<Color32> expected;
    for (int i = 0; i < 15; ++i) {
      // Five is odd, so the alternation carries over between rows and gives a chequerboard: row 1
      // starts at i = 5 with entry 1.
      p.rows.push_back(static_cast<uint8_t>(i % 2));
      expected.push_back(i % 2 ? Color32{6, 5, 4, 255} : Color32{9, 8, 7, 3});
    }
    cases.push_back({"interlaced palette", p, expected});
  }

  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = bctest::WritePng(c.layout);
    // WritePng returns no bytes when libpng reports an error, so a mistake in the case itself
    // stops here and is not blamed on the decoder.
    ASSERT_FALSE(bytes.empty()) << c.what;
    Image image;
    std::string error;
    ASSERT_TRUE(eng::DecodePng(bytes, image, error)) << c.what << ": " << error;
    EXPECT_EQ(image.width(), c.layout.width) << c.what;
    EXPECT_EQ(image.height(), c.layout.height) << c.what;
    EXPECT_EQ(Pixels(image), c.expected) << c.what;
    Image parts;
    ASSERT_TRUE(DecodeInParts(bytes, parts, error)) << c.what << " in parts: " << error;
    EXPECT_EQ(Pixels(parts), c.expected) << c.what << " in parts";
  }
}

TEST(PngTest, GammaChunksDoNotChangePixelValues) {
  Image pattern = TestPattern(6, 4);
  for (double gamma : {0.45455, 1.0, 2.2}) {
    bctest::TestPngLayout s;
    s.width = 6;
    s.height = 4;
    s.rows = RgbaRows(pattern);
    s.gamma = gamma;
    std::vector<uint8_t> bytes = bctest::WritePng(s);
    // Without this the test could pass on files that carry no gamma at all.
    ASSERT_NE(bctest::FindChunk(bytes, "gAMA"), 0u);
    Image image;
    std::string error;
    ASSERT_TRUE(eng::DecodePng(bytes, image, error)) << error;
    EXPECT_EQ(RgbaRows(image), RgbaRows(pattern)) << "gamma " << gamma;
  }
}

TEST(PngTest, EveryTruncationIsRefused) {
  std::vector<uint8_t> bytes = Encode(TestPattern(8, 11));
  // Covers each proper prefix, from no bytes up to one byte short of the whole file.
  for (size_t length = 0; length < bytes.size(); ++length)
    ExpectRefused(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)),
                  "cut at " + std::to_string(length));
  // Cut inside the trailing IEND chunk: only reading to the end notices.
  ExpectRefused(std::vector<uint8_t>(bytes.begin(), bytes.end() - 2), "IEND cut",
                "the PNG image is truncated or corrupt: ");
}

TEST(PngTest, EveryBitFlipIsRefused) {
  std::vector<uint8_t> bytes = Encode(TestPattern(8, 11));
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::vector<uint8_t> damaged = bytes;
    // One bit is flipped in each byte, and its position moves along with the index: bit 0 in byte
    // 0, bit 1 in byte 9.
    damaged[i] ^= static_cast<uint8_t>(1u << (i % 8));
    ExpectRefused(damaged, "flip at " + std::to_string(i));
  }
}

TEST(PngTest, DamagedAncillaryChunksAreRefusedToo) {
  bctest::TestPngLayout s;
  s.rows = {1, 2, 3, 4};
  s.gamma = 0.5;
  std::vector<uint8_t> bytes = bctest::WritePng(s);
  size_t gama = bctest::FindChunk(bytes, "gAMA");
  ASSERT_NE(gama, 0u);
  // The offset points at the type field, so adding 4 reaches the first data byte. The stored CRC
  // is left alone and no longer matches.
  bytes[gama + 4] ^= 0x01;
  ExpectRefused(bytes, "gAMA flip", "the PNG image is truncated or corrupt: ");
}

TEST(PngTest, InputThatIsNotAPngIsRefused) {
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::vector<uint8_t> noise(4096);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  ExpectRefused(noise, "random bytes", "not a PNG image");
  ExpectRefused({}, "empty", "not a PNG image");
  ExpectRefused({0x89, 'P', 'N'}, "short", "not a PNG image");
  // With a genuine signature in front, the refusal must come from reading the chunks, hence the
  // different message.
  std::vector<uint8_t> signatureThenNoise = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  signatureThenNoise.insert(signatureThenNoise.end(), noise.begin(), noise.end());
  ExpectRefused(signatureThenNoise, "signature + noise", "the PNG image is truncated or corrupt: ");

  Image image;
  std::string error;
  EXPECT_FALSE(eng::DecodePng(nullptr, 10, image, error));
}

TEST(PngTest, OversizedImagesAreRefusedBeforeDecoding) {
  // A header that claims 100000 x 1; the pixel data is never looked at.
  std::vector<uint8_t> claim = Encode(TestPattern(4, 1));
  // Bytes 16 to 19 are the big-endian width: 0x000186a0 is 100000. The IHDR CRC is not updated, so
  // the expected message also requires the size to be judged before that CRC.
  claim[16] = 0;
  claim[17] = 0x01;
  claim[18] = 0x86;
  claim[19] = 0xa0;
  ExpectRefused(claim, "100000 x 1", "the image is 100000 x 1 pixels; the largest accepted is 4096 x 4096");

  bctest::TestPngLayout wide;
  wide.width = 9000;
  wide.height = 10;
  // Unlike the claim above, this is a well-formed file with all its pixels, and only its width is
  // over the limit.
  wide.rows.assign(9000u * 10u * 4u, 0);
  ExpectRefused(bctest::WritePng(wide), "9000 x 10", "the image is 9000 x 10 pixels; the largest accepted is 4096 x 4096");

  std::vector<uint8_t> level = Encode(TestPattern(8, 11));
  Image image;
  std::string error;
  eng::ImageLimits tight{8, 11, 4096};
  // The limits are inclusive: a picture of exactly 8 x 11 is accepted.
  EXPECT_TRUE(eng::DecodePng(level, image, error, tight)) << error;
  EXPECT_FALSE(eng::DecodePng(Encode(TestPattern(9, 11)), image, error, tight));
  EXPECT_EQ(error, "the image is 9 x 11 pixels; the largest accepted is 8 x 11");
  tight.maxInputBytes = level.size() - 1;  // one byte short
  EXPECT_FALSE(eng::DecodePng(level, image, error, tight));
  EXPECT_NE(error.find("the largest accepted is " + std::to_string(level.size() - 1) + " bytes"), std::string::npos);
}

TEST(PngTest, FilesSaveAndLoadWithClearErrors) {
  bctest::TempDir dir;
  Image original = TestPattern(5, 6);
  std::string error;
  ASSERT_TRUE(eng::SavePngFile(dir / "level.png", original, error)) << error;
  Image loaded;
  ASSERT_TRUE(eng::LoadPngFile(dir / "level.png", loaded, error)) << error;
  EXPECT_EQ(RgbaRows(loaded), RgbaRows(original));

  // loaded still holds the picture from the successful load, so the emptiness check below shows
  // that a failed load clears it.
  EXPECT_FALSE(eng::LoadPngFile(dir / "none.png", loaded, error));
  EXPECT_NE(error.find(dir / "none.png"), std::string::npos) << error;
  EXPECT_TRUE(loaded.empty());

  ASSERT_TRUE(eng::files::WriteAllBytes(dir / "text.png", "hello", 5, error));
  EXPECT_FALSE(eng::LoadPngFile(dir / "text.png", loaded, error));
  EXPECT_EQ(error, "cannot load " + dir / "text.png" + ": not a PNG image");

  EXPECT_FALSE(eng::SavePngFile(dir / "empty.png", Image(), error));
  EXPECT_EQ(error, "cannot save " + dir / "empty.png" + ": cannot save an empty image as PNG");
  EXPECT_FALSE(eng::SavePngFile(dir / "missing/level.png", original, error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  // The refused save of an empty image must not leave a file behind.
  EXPECT_FALSE(eng::files::FileExists(dir / "empty.png"));
}

// A 41-byte file whose text chunk claims almost 2 GB: the decoder used to allocate that
// much before noticing the file ends (the same bytes are a fuzzing regression input).
TEST(PngTest, AChunkLongerThanTheFileIsRefusedWithoutAllocatingIt) {
  const std::vector<uint8_t> hostile = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x0c, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x5f, 0x9e, 0xfc, 0x9d, 0x7a, 0x00, 0x00, 0x00, 0x74, 0x45, 0x58, 0x74};
  ASSERT_EQ(hostile.size(), 41u);
  ExpectRefused(hostile, "huge tEXt", "the PNG image is truncated or corrupt: ");
  EXPECT_LT(eng::png_testing::LastDecoderPeakBytes(), size_t{64} << 20);

  // The same lie inside a whole file: every other chunk is well formed.
  std::vector<uint8_t> whole = Encode(TestPattern(8, 12));
  // The length 0x7ffffff0 is 2147483632, the number the message must quote, while only a few bytes
  // of text follow.
  std::vector<uint8_t> text = {0x7f, 0xff, 0xff, 0xf0, 't', 'E', 'X', 't', 'k', 0, 'v', 0, 0, 0, 0};
  whole.insert(whole.begin() + 33, text.begin(), text.end());
  Image image;
  std::string error;
  EXPECT_FALSE(eng::DecodePng(whole, image, error));
  EXPECT_NE(error.find("the tEXt chunk claims 2147483632 bytes"), std::string::npos) << error;
}

// Metadata the game never reads is skipped, whatever it claims once decompressed, and a
// pixel count beyond the limit is refused before any pixel is decoded.
TEST(PngTest, DecoderMemoryStaysBoundedForLargeMetadataAndPixelCounts) {
  // A compressed text chunk that inflates to 64 MB of zeros, in a well-formed file.
  std::vector<uint8_t> zeros(64u << 20, 0);
  // compress2 uses this variable both ways: the buffer's capacity going in, the compressed length
  // coming out. That is why only the first packedSize bytes are copied.
  uLongf packedSize = compressBound(zeros.size());
  // A zTXt body starts with its keyword, a zero ending it, and a zero for the compression method.
  std::vector<uint8_t> body = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress2(packed.data(), &packedSize, zeros.data(), zeros.size(), 9), Z_OK);
  body.insert(body.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
  std::vector<uint8_t> chunk = {static_cast<uint8_t>(body.size() >> 24), static_cast<uint8_t>(body.size() >> 16),
                                static_cast<uint8_t>(body.size() >> 8), static_cast<uint8_t>(body.size()),
                                'z', 'T', 'X', 't'};
  chunk.insert(chunk.end(), body.begin(), body.end());
  // The CRC covers type and data but not the length, hence the skip of 4. It has to be right, or
  // the file would be refused as damaged instead of showing that the chunk is skipped.
  uint32_t crc = static_cast<uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4)));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<uint8_t>(crc >> shift));
  std::vector<uint8_t> bytes = Encode(TestPattern(8, 12));
  bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
  Image image;
  std::string error;
  ASSERT_TRUE(eng::DecodePng(bytes, image, error)) << error;
  // A limit of 1 MB against 64 MB of inflated text: unpacking the chunk into memory would exceed
  // it.
  EXPECT_LT(eng::png_testing::LastDecoderPeakBytes(), size_t{1} << 20);

  std::vector<uint8_t> square = Encode(TestPattern(4, 1));
  square[18] = 0x10;  // 4096 wide
  square[22] = 0x10;  // 4096 high: within each side's limit, twice the pixels allowed
  // Clears the other size bytes, including the old width 4 in byte 19 and height 1 in byte 23, so
  // that both sides read 0x00001000 = 4096.
  square[16] = square[17] = square[19] = square[20] = square[21] = square[23] = 0;
  ExpectRefused(square, "4096 x 4096", "the image is 4096 x 4096 pixels, 16777216 in all; the most accepted is 8388608");
}
