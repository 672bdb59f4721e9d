// The voices the music and effects are played on. Each call renders one
// note from its onset into a fresh buffer, release included.
#pragma once

#include <cstdint>

#include "dsp.h"

namespace sfx {

// Soft electric-piano / mallet tone (two-operator FM). brightness scales the
// modulation depth; ratio picks the timbre (1 = keys, 3.5 = bell).
struct KeysTone {
  double brightness = 1.0;
  double ratio = 1.0;
  double decay = 0.6;     // seconds for the body to fall by e
  double release = 0.25;  // after the gate
};
Buffer Keys(double freq, double gate, double velocity, const KeysTone& tone = {});

// Rounded square-ish lead with a late vibrato, for the game theme.
Buffer Lead(double freq, double gate, double velocity);

// Plucked bass; bright adds upper harmonics that die away quickly.
Buffer Bass(double freq, double gate, double velocity, double bright);

// Slow, quiet chord voice: three detuned soft saws.
Buffer Pad(double freq, double gate, double velocity);

Buffer Kick(double velocity);
Buffer Snare(double velocity, std::uint32_t seed);
Buffer Hat(double velocity, std::uint32_t seed, double length);
Buffer Shaker(double velocity, std::uint32_t seed);
Buffer Crash(double velocity, std::uint32_t seed);

}  // namespace sfx
