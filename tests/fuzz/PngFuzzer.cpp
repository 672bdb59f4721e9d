// Any bytes at all given to the PNG decoder: it decodes or refuses with a message, never
// crashes, and never holds more memory than its limits allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Image image;
  std::string error;
  eng::ImageLimits limits;
  bool ok = eng::DecodePng(data, size, image, error, limits);
  if (!ok && error.empty()) std::abort();  // a refusal always says why
  if (ok && (image.empty() || image.width() > limits.maxWidth || image.height() > limits.maxHeight)) std::abort();
  if (!ok && !image.empty()) std::abort();
  if (eng::png_testing::LastDecoderPeakBytes() > limits.maxDecoderBytes) std::abort();
  return 0;
}
