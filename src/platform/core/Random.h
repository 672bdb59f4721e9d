#pragma once
// The game's source of randomness; seeded from the command line so scripted games repeat.
// Each engine draws from its own stream (a solver game seeded between the game's frames
// leaves the game's draws alone). Seeding while no engine exists sets where the streams of
// engines made later start.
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
};

}  // namespace eng
