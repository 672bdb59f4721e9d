#pragma once
// Animation clips: keyframed curves bound to properties of an object and its descendants, and
// named events at given times. Clips are built in code by the game's content:
//
//   auto show = std::make_shared<eng::AnimationClip>("PanelShow");
//   show->AddScaleCurve("", {{0, 0}, {0.25f, 1.1f}, {0.35f, 1}});
//   show->AddCurve("Window", eng::AnimProp::PositionY, {{0, -300}, {0.35f, 0}}, eng::AnimationCurve::Interp::Smooth);
//   show->AddEvent(0, "PlaySwooshSound");
//
// An event calls Component::OnMessage(name) on every component of the animated object (the
// object that carries the Animation or Animator), in the order of the components.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Math.h"

namespace eng {

class GameObject;

enum class AnimProp : int {
  PositionX, PositionY,  // local position
  ScaleX, ScaleY,        // local scale
  Rotation,              // local rotation, degrees
  ColorR, ColorG, ColorB, ColorA,  // SpriteRenderer colour, else an IAnimatableColor's
  Active,                // the object's active state: >= 0.5 is active (sampled as a step)
};

struct CurveBinding {
  std::string path;  // "" the animated object itself, "a/b" a descendant (Transform::Find)
  AnimProp property = AnimProp::PositionX;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string function;  // the handler name passed to OnMessage
};

class AnimationClip {
 public:
  using Prop = AnimProp;
  AnimationClip() = default;
  explicit AnimationClip(std::string clipName, float lengthSeconds = 0)
      : name(std::move(clipName)), length(lengthSeconds) {}

  std::string name;
  // Seconds. Adding curves and events grows it to cover their last key; set it after to pad.
  float length = 0;
  bool wrapLoop = false;  // loop forever instead of holding the last values

  AnimationClip& AddCurve(std::string path, AnimProp p, std::initializer_list<Keyframe> keys,
                          AnimationCurve::Interp interp = AnimationCurve::Interp::Linear);
  AnimationClip& AddCurve(std::string path, AnimProp p, AnimationCurve curve);
  // ScaleX and ScaleY with the same keys (uniform pops), PositionX/Y from 2D keys.
  AnimationClip& AddScaleCurve(std::string path, std::initializer_list<Keyframe> keys,
                               AnimationCurve::Interp interp = AnimationCurve::Interp::Linear);
  struct Key2 {
    float time;
    Vec2 value;
  };
  AnimationClip& AddPositionCurve(std::string path, std::initializer_list<Key2> keys,
                                  AnimationCurve::Interp interp = AnimationCurve::Interp::Linear);
  AnimationClip& AddEvent(float time, std::string function);

  const std::vector<CurveBinding>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // Writes every curve's value at time t onto root and its descendants. Missing paths and
  // targets without the property are skipped silently (a designer may bind optional parts).
  void SampleAndApply(GameObject& root, float t) const;

 private:
  std::vector<CurveBinding> curves_;
  std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Sends an animation event to every component of obj; returns whether any handled it.
bool SendAnimationMessage(GameObject& obj, std::string_view name);

}  // namespace eng
