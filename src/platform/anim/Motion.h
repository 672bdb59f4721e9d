#pragma once
// The player's reduced-motion wish, for everything that moves only to look lively. Clips then
// hold every moving object at its resting place; a large movement of a UI element (a panel
// sliding in, a button popping up) becomes a fade of that element instead. Nothing that the
// rules time changes: clips keep their length and their events.
#include "platform/anim/AnimationClip.h"

namespace eng {

class Motion {
 public:
  static bool Reduced();
  static void SetReduced(bool on);

  // For one motion curve: the key nearest to no movement (offset 0, scale 1, no turn), and how
  // far the curve strays from it.
  struct Rest {
    float value = 0;
    float span = 0;
  };
  static Rest RestOf(AnimProp p, const AnimationCurve& curve);
  static bool IsMotion(AnimProp p) { return p <= AnimProp::Rotation; }
  // Below this span a movement is a wobble that simply stops; above it, it fades.
  static float FadeSpan(AnimProp p);
};

}  // namespace eng
