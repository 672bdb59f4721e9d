#include "platform/anim/Motion.h"

#include <cmath>

namespace eng {

namespace {
bool g_reduced = false;
}

bool Motion::Reduced() { return g_reduced; }
void Motion::SetReduced(bool on) { g_reduced = on; }

Motion::Rest Motion::RestOf(AnimProp p, const AnimationCurve& curve) {
  Rest r;
  const auto& keys = curve.keys();
  if (keys.empty()) return r;
  const float neutral = (p == AnimProp::ScaleX || p == AnimProp::ScaleY) ? 1.0f : 0.0f;
  r.value = keys.front().value;
  for (const auto& k : keys)
    if (std::fabs(k.value - neutral) < std::fabs(r.value - neutral)) r.value = k.value;
  for (const auto& k : keys) r.span = std::max(r.span, std::fabs(k.value - r.value));
  return r;
}

float Motion::FadeSpan(AnimProp p) {
  switch (p) {
    case AnimProp::PositionX:
    case AnimProp::PositionY:
      return 100.0f;  // reference pixels: a slide, not a nudge (world clips move far less)
    case AnimProp::Rotation:
      return 45.0f;
    default:
      return 0.3f;  // scale: a pop from nothing, not a breath
  }
}

}  // namespace eng
