#pragma once
// Writes PNG files in every layout the decoder must accept, straight from libpng,
// so the tests do not depend on the encoder under test.
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace bctest {

struct TestPngLayout {
  int width = 1, height = 1;
  int bitDepth = 8;
  int colorType = PNG_COLOR_TYPE_RGBA;
  bool interlaced = false;
  std::vector<uint8_t> rows;  // packed as the file stores them (16-bit samples big-endian), height rows
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS for palette images
  bool grayKey = false;               // tRNS for gray images
  uint16_t grayKeyValue = 0;
  double gamma = 0;  // writes a gAMA chunk when non-zero
};

inline std::vector<uint8_t> WritePng(const TestPngLayout& layout) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty())
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  if (!layout.paletteAlpha.empty())
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  if (layout.grayKey) {
    png_color_16 key{};
    key.gray = layout.grayKeyValue;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  if (layout.gamma > 0) png_set_gAMA(png, info, layout.gamma);
  png_write_info(png, info);
  size_t stride = layout.rows.size() / static_cast<size_t>(layout.height);
  std::vector<png_bytep> rowPointers(static_cast<size_t>(layout.height));
  std::vector<uint8_t> copy = layout.rows;
  for (int y = 0; y < layout.height; ++y) rowPointers[static_cast<size_t>(y)] = copy.data() + stride * static_cast<size_t>(y);
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Offsets of each chunk's type field, for tests that damage a given chunk.
inline size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
  for (size_t pos = 8; pos + 8 <= png.size();) {
    uint32_t length = (uint32_t{png[pos]} << 24) | (uint32_t{png[pos + 1]} << 16) | (uint32_t{png[pos + 2]} << 8) |
                      uint32_t{png[pos + 3]};
    if (std::memcmp(&png[pos + 4], type, 4) == 0) return pos + 4;
    pos += 12 + length;
  }
  return 0;
}

}  // namespace bctest
