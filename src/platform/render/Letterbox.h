#pragma once
// Where the reference surface (1080 x 1920) sits in an output of any size: scaled to fit whole
// and centred, with black bars on the two sides it does not fill. The renderer draws by it, the
// window turns its pointer positions back by it and the page finds the game's widgets by it.
#include "platform/core/Math.h"
#include "platform/render/DamageTracker.h"

namespace eng {

struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;

  static Letterbox Fit(int outputWidth, int outputHeight);
  Vec2 ToReference(Vec2 outputPixel) const { return {(outputPixel.x - offsetX) / scale, (outputPixel.y - offsetY) / scale}; }
  Vec2 ToOutput(Vec2 reference) const { return {offsetX + reference.x * scale, offsetY + reference.y * scale}; }
  // The play area in output pixels (its edges may fall inside pixels).
  Rect Area() const;
  // Every output pixel a reference rectangle reaches (a clip rectangle's pixels).
  PixelRect Covering(const Rect& reference) const;
};

}  // namespace eng
