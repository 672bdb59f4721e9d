/*
 * Both ways of making a sized picture set width, height and a width * height * 4 byte buffer
 * together, so pixel access needs to check only x and y.
 */
#include "platform/image/Image.h"

namespace eng {

Image::Image(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Image Image::ToBeFilled(int width, int height) {
  Image img;
  if (width <= 0 || height <= 0) return img;
  img.width_ = width;
  img.height_ = height;
  // With no fill value, resize uses Unset's no-argument construct and leaves the bytes
  // indeterminate.
  img.pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  return img;
}

Color32 Image::GetPixel(int x, int y) const {
  if (!Inside(x, y)) return {};
  // In a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = pixels_.data() + Offset(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
  if (!Inside(x, y)) return;
  uint8_t* p = pixels_.data() + Offset(x, y);
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::Fill(Color32 c) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
}

}  // namespace eng
