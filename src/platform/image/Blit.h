#pragma once
// Copying pictures onto a 32-bit frame, pixel for pixel: the software renderer's sprites,
// scaled and turned copies and texts all end here, clipped by the caller.
#include <cstdint>

namespace eng {

// Where each channel sits in the frame's 32-bit pixels (bit shifts); no alpha channel when
// `hasAlpha` is false (its byte is left as it is).
struct PixelLayout {
  int r = 0, g = 8, b = 16, a = 24;
  bool hasAlpha = true;
};

enum class BlitOp : uint8_t {
  kCopy,   // the source replaces the frame (tinted)
  kBlend,  // source over frame by its alpha
  kAdd,    // source times its alpha added to the frame (light)
};

// Copies w x h pixels of a straight-alpha RGBA picture (bytes R, G, B, A) onto the frame,
// each channel first multiplied by its tint (255: unchanged).
void BlitRgba(const uint8_t* src, int srcPitch, int w, int h, uint8_t* dst, int dstPitch, const PixelLayout& layout,
              uint8_t tintR, uint8_t tintG, uint8_t tintB, uint8_t tintA, BlitOp op);

}  // namespace eng
