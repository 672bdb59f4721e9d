#pragma once
// The software renderer's copies onto its 32-bit frame in memory, cut to a clip rectangle:
// sprites, scaled and turned copies and texts all land through here, apart from any SDL call.
#include <cstdint>

#include "platform/image/Blit.h"
#include "platform/image/Image.h"
#include "platform/render/DamageTracker.h"

namespace eng {

struct FramePixels {
  uint8_t* pixels = nullptr;
  int width = 0, height = 0, pitch = 0;  // pitch: bytes a row
  PixelLayout layout;
};

// A copy's source and destination pixels, of the same size (empty when nothing shows).
struct BlitSpan {
  PixelRect from, to;
  bool Empty() const { return to.Empty(); }
};

// Where `src` of a picture of imageWidth x imageHeight lands with its top-left at (x, y),
// cut to the picture and to `bounds` (the frame, or the frame's clip).
BlitSpan PlaceBlit(int imageWidth, int imageHeight, const PixelRect& src, int x, int y, const PixelRect& bounds);

// A solid colour blended over the frame's `rect` (cut to it already) by SDL's own arithmetic for a
// blended fill: the colour premultiplied, then each channel d = d (255 - a) / 255 + c, both
// divisions truncated; the same pixels a software renderer's blended fill gives, in a fraction
// of the time. For frames with an alpha channel.
void BlendFillOnto(const FramePixels& frame, const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// An opaque colour written over the frame's `rect` (cut to it already): what a software
// renderer's fill with no blending writes.
void FillOnto(const FramePixels& frame, const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b);

// Copies the span of the picture (straight-alpha RGBA) onto the frame, tinted, by `op`.
void BlitOnto(const FramePixels& frame, const Image& img, const BlitSpan& span, uint8_t tintR, uint8_t tintG,
              uint8_t tintB, uint8_t tintA, BlitOp op);

}  // namespace eng
