/*
 * One-shots are polished in place by Finish, and loops are mixed down from three buses by
 * LoopMix::Render. Both remove DC first and set the peak last, because filtering and offset
 * removal change the level. Only Finish fades the ends, since a fade in a loop would leave a dip
 * at the seam.
 */
#include "mix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sfx {

void Normalize(Buffer& b, double peak) {
  float top = 0.0f;
  for (float x : b) top = std::max(top, std::fabs(x));
  // A silent or empty buffer is left as it is, which also avoids dividing by zero.
  if (top <= 0.0f) return;
  const float g = static_cast<float>(peak / top);
  for (float& x : b) x *= g;
}

void Finish(Buffer& b, double fadeIn, double fadeOut) {
  if (b.empty()) return;
  DcBlock dc(20.0);
  for (float& x : b) x = static_cast<float>(dc.Tick(x));
  // Raised-cosine fades: no corner at either end.
  const std::size_t in = std::min(b.size() / 2, Samples(fadeIn));
  // Capping each fade at half the buffer keeps the two from overlapping in a very short sound.
  const std::size_t out = std::min(b.size() / 2, Samples(fadeOut));
  std::vector<double> w(b.size(), 1.0);
  for (std::size_t i = 0; i < in; ++i) w[i] = 0.5 - 0.5 * std::cos(kPi * i / in);
  for (std::size_t i = 0; i < out; ++i) w[b.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
  // Whatever offset the filter leaves is taken out under the same window,
  // so the ends stay at exactly zero.
  double sum = 0.0, weight = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = static_cast<float>(b[i] * w[i]);
    sum += b[i];
    weight += w[i];
  }
  // Subtracting offset * w[i] lowers the total by offset * weight, which is sum, so the mean comes
  // out at zero apart from rounding.
  const double offset = sum / weight;
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] - offset * w[i]);
  Normalize(b);
}

Buffer LoopMix::Render() const {
  const std::size_t n = dry.size();
  Echo echo(Samples(echoSeconds), echoFeedback, 3500.0);
  const Buffer echoed = ProcessLoop(echoSend, [&](double x) { return echo.Tick(x); });

  Buffer roomIn(n);
  // The echo feeds the room at half level, so the repeats get reverberation as well. All the buses
  // must have the length of dry, as the constructor makes them.
  for (std::size_t i = 0; i < n; ++i) roomIn[i] = roomSend[i] + 0.5f * echoed[i];
  Room room(0.75, 0.4);
  OnePoleLow roomTone;
  roomTone.Set(6000.0);
  const Buffer wet = ProcessLoop(roomIn, [&](double x) { return roomTone.Tick(room.Tick(x)); });

  Buffer sum(n);
  // The echo is added at full level, so its loudness is set by the gains used when filling
  // echoSend.
  for (std::size_t i = 0; i < n; ++i) sum[i] = dry[i] + echoed[i] + static_cast<float>(roomLevel) * wet[i];
  DcBlock dc(25.0);
  Buffer out = ProcessLoop(sum, [&](double x) { return dc.Tick(x); });
  Normalize(out);
  return out;
}

}  // namespace sfx
