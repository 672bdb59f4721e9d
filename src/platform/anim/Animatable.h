#pragma once
// Hooks that let animation clips drive components the animation code does not know about.
//
// A UI widget (image, text, canvas group) that wants its colour or alpha animated derives from
// IAnimatableColor as well as from Component: clips' ColorR/G/B/A curves then write through it
// when the target object has no SpriteRenderer (through the first such component only, so
// keep a canvas group and the image it fades on separate objects). A widget positioned by something other than
// its Transform (an anchored UI rect) derives from IAnimatableValue and claims the position,
// scale or rotation properties it owns; the others still go to the Transform.
//
//   class UIImage : public UIGraphic, public eng::IAnimatableColor {
//     Color GetAnimatedColor() const override { return color; }
//     void SetAnimatedColor(Color c) override { color = c; }
//   };
#include "platform/core/Math.h"

namespace eng {

enum class AnimProp : int;

class IAnimatableColor {
 public:
  virtual ~IAnimatableColor() = default;
  virtual Color GetAnimatedColor() const = 0;
  virtual void SetAnimatedColor(Color c) = 0;
};

class IAnimatableValue {
 public:
  virtual ~IAnimatableValue() = default;
  // Return false for properties this component does not own; the next owner (finally the
  // Transform) gets them.
  virtual bool GetAnimatedValue(AnimProp p, float& out) const = 0;
  virtual bool SetAnimatedValue(AnimProp p, float v) = 0;
  // With reduced motion a large movement of this element shows as its opacity instead
  // (1 at rest, 0 as far away as the clip takes it). False: the element cannot fade so.
  virtual bool SetMotionFade(float) { return false; }
};

}  // namespace eng
