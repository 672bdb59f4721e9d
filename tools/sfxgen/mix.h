// Mixing and finishing: the looping music bus and the one-shot polish.
#pragma once

#include "dsp.h"

namespace sfx {

// Everything we hand out peaks here: about -3 dBFS.
inline constexpr double kPeak = 0.7079;

void Normalize(Buffer& b, double peak = kPeak);

// One-shot polish: remove DC, fade both ends so they start and stop at
// silence, then normalize.
void Finish(Buffer& b, double fadeIn = 0.002, double fadeOut = 0.01);

// A loop in three buses. Render() runs echo, room and a DC filter around
// the loop until their state has settled, so the loop joins without a seam.
struct LoopMix {
  Buffer dry, echoSend, roomSend;
  double echoSeconds = 0.3;
  double echoFeedback = 0.3;
  double roomLevel = 0.5;
  explicit LoopMix(std::size_t length) : dry(length), echoSend(length), roomSend(length) {}
  Buffer Render() const;
};

}  // namespace sfx
