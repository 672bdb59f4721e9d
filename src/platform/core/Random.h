#pragma once
// The game's one source of randomness; seeded from the command line so scripted games repeat.
#include <cstdint>

#include "platform/core/Math.h"

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);          // [a, b); a when b <= a
  static float Range(float minInclusive, float maxInclusive);    // [a, b]
  static float Value();                                          // [0, 1]
  static Vec2 InsideUnitCircle();                                // a point in the unit ball
  static uint64_t Next();

 private:
  static uint64_t state_;
};

}  // namespace eng
