#pragma once
// Turning a picture by any angle, for renderers that draw turned sprites themselves: the
// turned copy is made once and then copied pixel for pixel, so where it is cut (drawing only
// part of the screen) cannot change a single pixel of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/Image.h"

namespace eng {

struct TurnedImage {
  Image image;
  // Where the turned picture's top-left pixel lands, from the unturned picture's top-left.
  int offsetX = 0, offsetY = 0;
};

// A picture made ready for turning: premultiplied, mirrored as asked, with a clear border.
struct TurnSource {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;  // of the picture, without the border
  size_t byteSize() const { return pixels.size() * 4; }
};
TurnSource MakeTurnSource(const uint8_t* rgba, int w, int h, int stride, bool flipX, bool flipY);

// Turns a straight-alpha RGBA picture (w x h, `stride` bytes a row) by `degrees` clockwise on
// screen (y down) about (cx, cy), in pixels from its top-left corner; mirrored first when asked.
// Sampled bilinearly on premultiplied colours, so transparent edges take no dark fringe.
TurnedImage TurnImage(const uint8_t* rgba, int w, int h, int stride, float degrees, float cx, float cy, bool flipX,
                      bool flipY);
TurnedImage TurnImage(const TurnSource& source, float degrees, float cx, float cy);


}  // namespace eng
