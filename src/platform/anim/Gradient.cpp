/*
 * Builds and samples a colour ramp from two independent key lists, one for rgb and one for alpha.
 * Both key-taking constructors go through SetKeys, which clamps and sorts, so Evaluate can rely on
 * ordered times within 0..1. Evaluate answers the flat ends itself and passes only times between
 * the first and last key to Segment, which finds the pair to blend.
 */
#include "platform/anim/Gradient.h"

#include <algorithm>

namespace eng {

Gradient::Gradient(std::initializer_list<Color> colors) {
  std::vector<GradientColorKey> ck;
  std::vector<GradientAlphaKey> ak;
  size_t n = colors.size(), i = 0;
  for (const Color& c : colors) {
    // Three colours land at 0, 0.5 and 1. A single colour sits at 0, which also avoids dividing by
    // n - 1 = 0.
    float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    ck.push_back({c, t});
    ak.push_back({c.a, t});
    ++i;
  }
  SetKeys(std::move(ck), std::move(ak));
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = std::clamp(k.time, 0.0f, 1.0f);
  for (auto& k : alphaKeys) k.time = std::clamp(k.time, 0.0f, 1.0f);
  // Stable: two keys at the same time make a hard edge in the order they were given.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

namespace {

// Index i such that keys[i].time <= t < keys[i+1].time, with the blend factor; assumes size >= 2
// and t strictly inside the key range.
template <class K>
std::pair<size_t, float> Segment(const std::vector<K>& keys, float t) {
  size_t i = 0;
  while (i + 2 < keys.size() && t >= keys[i + 1].time) ++i;
  // With keys at 0, 0.5 and 1, t = 0.75 gives i = 1 and f = 0.5. Where two keys share time 0.5, t
  // = 0.5 steps past the first of them, so the later key's value holds from the edge on.
  float span = keys[i + 1].time - keys[i].time;
  float f = span > 0 ? (t - keys[i].time) / span : 1.0f;
  return {i, std::clamp(f, 0.0f, 1.0f)};
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  Color out = Color::White();
  if (!colorKeys_.empty()) {
    Color c;
    if (t <= colorKeys_.front().time) c = colorKeys_.front().color;
    else if (t >= colorKeys_.back().time) c = colorKeys_.back().color;
    else {
      // A lone key is caught by one of the two tests above, so Segment gets the two keys it needs.
      auto [i, f] = Segment(colorKeys_, t);
      c = Color::Lerp(colorKeys_[i].color, colorKeys_[i + 1].color, f);
    }
    // The blended c.a is dropped here; out.a keeps White's 1 unless alpha keys replace it below.
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys_.empty()) {
    if (t <= alphaKeys_.front().time) out.a = alphaKeys_.front().alpha;
    else if (t >= alphaKeys_.back().time) out.a = alphaKeys_.back().alpha;
    else {
      auto [i, f] = Segment(alphaKeys_, t);
      out.a = mathf::Lerp(alphaKeys_[i].alpha, alphaKeys_[i + 1].alpha, f);
    }
  }
  return out;
}

}  // namespace eng
