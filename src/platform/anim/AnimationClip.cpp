/*
 * Builds clips from curves and timed events, then writes their values onto an object tree. The Add
 * methods collect bindings, stretch length to cover the last key and return the clip for chaining.
 * SampleAndApply evaluates the bindings in the order they were added and sends each value to the
 * active state, a colour, or a position, scale or rotation, where a component that claims the
 * property goes before the Transform. Under reduced motion, movement is held at its rest value and
 * reported as opacity once the curves are done.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/Motion.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace eng {

AnimationClip& AnimationClip::AddCurve(std::string path, AnimProp p, std::initializer_list<Keyframe> keys,
                                       AnimationCurve::Interp interp) {
  return AddCurve(std::move(path), p, AnimationCurve(keys, interp));
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimProp p, AnimationCurve curve) {
  // The active state is all-or-nothing: a blend between off and on would mean nothing.
  if (p == AnimProp::Active) curve.interp = AnimationCurve::Interp::Step;
  length = std::max(length, curve.lastTime());
  curves_.push_back({std::move(path), p, std::move(curve)});
  return *this;
}

AnimationClip& AnimationClip::AddScaleCurve(std::string path, std::initializer_list<Keyframe> keys,
                                            AnimationCurve::Interp interp) {
  // This call copies path because the next one moves it; swapping the two would bind ScaleX to an
  // emptied path.
  AddCurve(path, AnimProp::ScaleX, AnimationCurve(keys, interp));
  return AddCurve(std::move(path), AnimProp::ScaleY, AnimationCurve(keys, interp));
}

AnimationClip& AnimationClip::AddPositionCurve(std::string path, std::initializer_list<Key2> keys,
                                               AnimationCurve::Interp interp) {
  std::vector<Keyframe> xs, ys;
  for (const Key2& k : keys) {
    xs.push_back({k.time, k.value.x});
    ys.push_back({k.time, k.value.y});
  }
  AddCurve(path, AnimProp::PositionX, AnimationCurve(std::move(xs), interp));
  return AddCurve(std::move(path), AnimProp::PositionY, AnimationCurve(std::move(ys), interp));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
  length = std::max(length, time);
  AnimationEvent e{time, std::move(function)};
  // Lands after events of the same time, so those keep the order they were added in: adding 0.5 to
  // events at 0, 0.5 and 1 inserts at index 2.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

namespace {

// Relies on the four colour values standing next to each other in AnimProp, from ColorR to ColorA.
bool IsColor(AnimProp p) { return p >= AnimProp::ColorR && p <= AnimProp::ColorA; }

void SetChannel(Color& c, AnimProp p, float v) {
  switch (p) {
    case AnimProp::ColorR: c.r = v; break;
    case AnimProp::ColorG: c.g = v; break;
    case AnimProp::ColorB: c.b = v; break;
    case AnimProp::ColorA: c.a = v; break;
    default: break;
  }
}

void ApplyTransform(GameObject& obj, AnimProp p, float v) {
  // Owners are asked in component order and the first to accept ends the search, so the Transform
  // is left alone for a claimed property.
  for (IAnimatableValue* owner : obj.GetComponents<IAnimatableValue>())
    if (owner->SetAnimatedValue(p, v)) return;
  Transform& t = obj.transform();
  Vec2 pos = t.localPosition(), scale = t.localScale();
  switch (p) {
    case AnimProp::PositionX: t.SetLocalPosition({v, pos.y}); break;
    case AnimProp::PositionY: t.SetLocalPosition({pos.x, v}); break;
    case AnimProp::ScaleX: t.SetLocalScale({v, scale.y}); break;
    case AnimProp::ScaleY: t.SetLocalScale({scale.x, v}); break;
    case AnimProp::Rotation: t.SetLocalRotation(v); break;
    default: break;
  }
}

void ApplyColor(GameObject& obj, AnimProp p, float v) {
  if (auto* sr = obj.GetComponent<SpriteRenderer>()) {
    SetChannel(sr->color, p, v);
    return;
  }
  // Only the first: an image under a canvas group would otherwise fade twice as fast.
  if (auto* target = obj.GetComponent<IAnimatableColor>()) {
    // Each channel has its own curve, so the whole colour is read, changed in one channel and
    // written back to keep the other three.
    Color c = target->GetAnimatedColor();
    SetChannel(c, p, v);
    target->SetAnimatedColor(c);
  }
}

}  // namespace

void AnimationClip::SampleAndApply(GameObject& root, float t) const {
  // UI elements this clip moves, with the opacity their movement gives them (reduced motion).
  struct Fade {
    IAnimatableValue* owner;
    float alpha;
  };
  std::vector<Fade> fades;
  const bool reduced = Motion::Reduced();
  for (const CurveBinding& b : curves_) {
    GameObject* target = &root;
    if (!b.path.empty()) {
      Transform* found = root.transform().Find(b.path);
      if (!found) continue;
      target = found->gameObject();
    }
    if (target->destroyed()) continue;
    float v = b.curve.Evaluate(t);
    if (Motion::IsMotion(b.property)) {
      IAnimatableValue* owner = target->GetComponent<IAnimatableValue>();
      // Stays 1 without reduced motion, so an owner is still told 1 and does not keep a fade from
      // before the setting changed.
      float alpha = 1;
      if (reduced) {
        const Motion::Rest rest = Motion::RestOf(b.property, b.curve);
        // Opacity falls with distance from rest: with rest 0, span 300 and v = -150 it is 1 -
        // 150/300 = 0.5. Movement below the property's fade span leaves alpha at 1, and the
        // element just sits at its rest value.
        if (rest.span >= Motion::FadeSpan(b.property))
          alpha = std::clamp(1.0f - std::fabs(v - rest.value) / rest.span, 0.0f, 1.0f);
        v = rest.value;
      }
      if (owner) {
        // One entry per owner, keeping the lowest opacity: if X gives 0.5 and Y gives 0.8, the
        // element fades to 0.5.
        auto f = std::find_if(fades.begin(), fades.end(), [owner](const Fade& x) { return x.owner == owner; });
        if (f == fades.end()) fades.push_back({owner, alpha});
        else f->alpha = std::min(f->alpha, alpha);
      }
    }
    if (b.property == AnimProp::Active) {
      bool on = v >= 0.5f;
      // Written on a change only, because a playing clip is sampled again and again with the same
      // state.
      if (target->activeSelf() != on) target->SetActive(on);
    } else if (IsColor(b.property)) {
      ApplyColor(*target, b.property, v);
    } else {
      ApplyTransform(*target, b.property, v);
    }
  }
  for (const Fade& f : fades) f.owner->SetMotionFade(f.alpha);
}

bool SendAnimationMessage(GameObject& obj, std::string_view name) {
  // A handler may add components; those added now do not hear this event.
  std::vector<Component*> targets = obj.GetComponents<Component>();
  bool handled = false;
  for (Component* c : targets)
    if (c->OnMessage(name)) handled = true;
  return handled;
}

}  // namespace eng
