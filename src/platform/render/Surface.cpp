/*
 * Keeps the shared surface width and the last output's shape.
 */
#include "platform/render/Surface.h"

#include <algorithm>

namespace eng {

float Surface::width_ = Surface::kPortraitWidth;
float Surface::outputAspect_ = 0;

void Surface::SetWidth(float width) {
  width_ = width >= kPortraitWidth ? std::min(width, kMaxWidth) : kPortraitWidth;  // NaN: portrait
}

void Surface::NoteOutput(int width, int height) {
  // An empty output keeps the previous shape and never divides by zero.
  if (width > 0 && height > 0) outputAspect_ = static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace eng
