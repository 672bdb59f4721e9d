/*
 * Evaluates a float from keys sorted by time. The constructors and AddKey keep that order, which
 * the binary search in Evaluate depends on; keys with equal times stay in the order given.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>

namespace eng {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys, Interp i)
    : AnimationCurve(std::vector<Keyframe>(keys), i) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interp i) : interp(i), keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(float time, float value) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The last key at or before t; keys are few, so a binary search is plenty.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
  // The two range checks above put t strictly between the first and last key, so next has a key on
  // both sides.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interp == Interp::Step) return a.value;
  float span = b.time - a.time;
  float f = span > 0 ? (t - a.time) / span : 1.0f;
  // For keys (0, 0) and (2, 10) at t = 0.5, f is 0.25: Linear gives 2.5, Smooth about 1.56.
  if (interp == Interp::Smooth) f = f * f * (3.0f - 2.0f * f);
  return a.value + (b.value - a.value) * f;
}

}  // namespace eng
