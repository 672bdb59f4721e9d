#pragma once
// A keyframed float over time, used by animation clips and by particle size over lifetime.
#include <initializer_list>
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
};

class AnimationCurve {
 public:
  // Linear: straight lines between keys. Smooth: eases in and out of every key (smoothstep),
  // which is what panel pops want. Step: holds each key's value until the next key.
  enum class Interp { Linear, Smooth, Step };

  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys, Interp interp = Interp::Linear);
  AnimationCurve(std::vector<Keyframe> keys, Interp interp = Interp::Linear);
  static AnimationCurve Constant(float v) { return AnimationCurve({{0, v}}); }
  static AnimationCurve Line(float t0, float v0, float t1, float v1) { return AnimationCurve({{t0, v0}, {t1, v1}}); }

  // Keys are kept sorted by time.
  void AddKey(float time, float value);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float lastTime() const { return keys_.empty() ? 0 : keys_.back().time; }
  Interp interp = Interp::Linear;

  // Held flat before the first key and after the last; an empty curve reads 0.
  float Evaluate(float t) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
