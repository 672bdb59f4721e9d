#pragma once
// A colour ramp over 0..1: the game's colour table keeps one per bubble colour, and particles
// use one for their colour over lifetime. Colour and alpha are keyed separately so a designer
// can fade a ramp out without repeating its hues.
#include <initializer_list>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct GradientColorKey {
  Color color;  // rgb is used, a is ignored
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  Gradient() = default;
  // Colours spread evenly from 0 to 1 (one colour: flat); alpha taken from each colour.
  Gradient(std::initializer_list<Color> colors);
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // Keys may be given in any order; they are kept sorted by time and times clamped to 0..1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // Linear blend between the keys around t, held flat before the first and after the last.
  // No colour keys means white; no alpha keys means opaque.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace eng
