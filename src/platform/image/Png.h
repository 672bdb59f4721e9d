#pragma once
// PNG reading and writing that keep exact 8-bit RGBA values: no gamma correction
// (gAMA, sRGB and iCCP are ignored), no premultiplication. Level images are data, a
// colour that changed by one step would be a different bubble.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/image/Image.h"

namespace eng {

// Files from users (levels to try, edited boards) are untrusted: these bound the
// memory a hostile or broken file can make us allocate.
// With the defaults no input makes a decode use more than about 56 MB in all: the file's
// bytes, the pixels and the decoder's own working memory, each bounded here.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  size_t maxInputBytes = 16 << 20;
  uint64_t maxPixels = 4096 * 2048;      // 32 MB of RGBA
  size_t maxDecoderBytes = 8 << 20;      // everything the PNG library allocates, at once
};

namespace png_testing {
// The most memory the PNG library held at once during the last decode on this thread.
size_t LastDecoderPeakBytes();
}  // namespace png_testing

// Any PNG (palette, gray, 1-16 bit, tRNS, Adam7) becomes 8-bit RGBA. Every chunk's
// checksum is verified to the end of the file. On failure `out` is left empty and
// `error` says why ("not a PNG image", "the PNG image is truncated or corrupt: ...").
bool DecodePng(const uint8_t* data, size_t size, Image& out, std::string& error, const ImageLimits& limits = {});
inline bool DecodePng(std::span<const uint8_t> bytes, Image& out, std::string& error,
                      const ImageLimits& limits = {}) {
  return DecodePng(bytes.data(), bytes.size(), out, error, limits);
}

// The same decode a band of rows at a time, for a picture that takes longer than a frame can
// spare (a backdrop on a slow phone): the same pixels, limits and messages as DecodePng. The
// bytes must outlive it.
class PngInParts {
 public:
  PngInParts(const uint8_t* data, size_t size, const ImageLimits& limits = {});
  ~PngInParts();
  PngInParts(const PngInParts&) = delete;
  PngInParts& operator=(const PngInParts&) = delete;
  // Decodes for about `seconds` (the first call only sets the decoder up); true once it is over.
  bool Decode(double seconds);
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  Image Take() { return std::move(image_); }  // once it is over and ok
  struct State;

 private:
  const uint8_t* data_;
  size_t size_;
  ImageLimits limits_;
  std::unique_ptr<State> s_;
  Image image_;
  bool over_ = false, ok_ = false;
  std::string error_;
};

// Colour type 6 (RGBA), 8 bits, not interlaced, no ancillary chunks.
// The size a PNG file's header gives, without decoding it: false when the bytes do not start
// like a PNG image or the size is beyond the limits (decoding would refuse it).
bool PngHeaderSize(const uint8_t* data, size_t size, int& width, int& height, const ImageLimits& limits = {});

bool EncodePng(const Image& image, std::vector<uint8_t>& out, std::string& error);

bool LoadPngFile(const std::string& path, Image& out, std::string& error, const ImageLimits& limits = {});
// Written atomically: an interrupted save leaves the old file whole.
bool SavePngFile(const std::string& path, const Image& image, std::string& error);

}  // namespace eng
