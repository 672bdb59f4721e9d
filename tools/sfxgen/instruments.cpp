/*
 * Each voice renders one note or hit sample by sample into its own buffer, with time taken from
 * the sample index. The pitched voices size that buffer from their envelope and the gate, while
 * the drums shape a sine, filtered noise or both with exponential decays. Oscillator phase, noise
 * and filter state are local to the call, so the order of calls does not change the sound, and a
 * drum's noise depends on its seed alone. Velocity scales the output directly, and in Keys it
 * changes the timbre too.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace sfx {

Buffer Keys(double freq, double gate, double velocity, const KeysTone& tone) {
  // The zero sustain level lets a held note die away by itself, like a struck string or bar.
  Adsr env{0.004, tone.decay, 0.0, tone.release};
  const std::size_t n = Samples(env.Length(gate));
  Buffer out(n);
  // Softer notes are also darker, as on a real instrument.
  const double depth = tone.brightness * (0.6 + 0.9 * velocity);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The modulation index falls within a fraction of a second, so the strike is bright and the
    // tail nearly pure. With brightness and velocity at 1, depth is 1.5 and the index drops from
    // 2.175 towards 0.375.
    const double index = depth * (0.25 + 1.2 * std::exp(-t / 0.18));
    const double mod = index * std::sin(kTwoPi * freq * tone.ratio * t);
    // A little second partial gives the tone a rounded "tine" colour.
    const double body = std::sin(kTwoPi * freq * t + mod) + 0.18 * std::sin(kTwoPi * 2.0 * freq * t) * std::exp(-t / 0.3);
    out[i] = static_cast<float>(velocity * env(t, gate) * body);
  }
  return out;
}

Buffer Lead(double freq, double gate, double velocity) {
  Adsr env{0.012, 0.12, 0.65, 0.12};
  const std::size_t n = Samples(env.Length(gate));
  Buffer out(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Vibrato fades in on held notes only.
    const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::clamp((t - 0.18) / 0.25, 0.0, 1.0);
    // The vibrato reaches at most 0.4 percent either way, about 7 cents. It starts 0.18 s into the
    // note and is at full depth by 0.43 s, so short notes stay straight.
    const double f = freq * vib;
    // Because the frequency moves, phase has to be summed step by step. Computing f * t instead
    // would make the pitch swing grow wider the longer the note lasts.
    phase += f / kRate;
    phase -= std::floor(phase);
    // Odd harmonics (square) plus a trace of even ones, rolled off early so
    // the lead stays mellow on phone speakers.
    const double bright = 0.55 + 0.45 * std::exp(-t / 0.15);
    // At the onset bright is 1 and the harmonics keep their full weights. Later it nears 0.55,
    // where the third harmonic has shrunk from 0.33 to about 0.10.
    const double s = Additive(phase, f, 12, [&](int h) {
      const double roll = std::pow(bright, h - 1);
      return (h % 2 ? 1.0 / h : 0.25 / h) * roll;
    });
    out[i] = static_cast<float>(velocity * env(t, gate) * s * 0.8);
  }
  return out;
}

Buffer Bass(double freq, double gate, double velocity, double bright) {
  Adsr env{0.006, 0.25, 0.55, 0.07};
  const std::size_t n = Samples(env.Length(gate));
  Buffer out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch is constant here, so phase can come straight from time without an accumulator.
    const double phase = freq * t;
    // The fundamental keeps a weight of 1 while the others decay faster the higher they are. With
    // bright at 0.5 the second harmonic starts at 0.4 and settles at 0.25, which keeps some body
    // after the pluck.
    const double s = Additive(phase, freq, 8, [&](int h) {
      if (h == 1) return 1.0;
      // Upper harmonics fade quickly: a plucked, filtered-saw feel.
      return bright * (0.6 / h) * std::exp(-t * (h - 1) * 6.0) + (h == 2 ? 0.25 : 0.0);
    });
    out[i] = static_cast<float>(velocity * env(t, gate) * s);
  }
  return out;
}

Buffer Pad(double freq, double gate, double velocity) {
  Adsr env{0.35, 1.0, 0.85, 0.9};
  const std::size_t n = Samples(env.Length(gate));
  Buffer out(n);
  // The side voices sit 7 cents above and 6 cents below the note. At 220 Hz they run near 220.9
  // and 219.2 Hz, so they beat slowly against the centre at unequal rates.
  const double detune[3] = {1.0, std::pow(2.0, 7.0 / 1200.0), std::pow(2.0, -6.0 / 1200.0)};
  // These starting phases, in cycles, keep the three voices from lining up at the onset.
  const double offset[3] = {0.0, 0.31, 0.67};
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0.0;
    for (int v = 0; v < 3; ++v) {
      const double f = freq * detune[v];
      s += Additive(offset[v] + f * t, f, 6, [](int h) { return 1.0 / std::pow(h, 1.6); });
    }
    out[i] = static_cast<float>(velocity * env(t, gate) * s / 3.0);
  }
  return out;
}

Buffer Kick(double velocity) {
  const std::size_t n = Samples(0.35);
  Buffer out(n);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch drops from 158 Hz towards 48 Hz, which gives the thump. It is about 88 Hz after 35
    // ms.
    const double f = 48.0 + 110.0 * std::exp(-t / 0.035);
    phase += f / kRate;
    // The 2 ms ramp starts the hit from zero, so its onset does not click.
    const double amp = std::exp(-t / 0.13) * std::min(1.0, t / 0.002);
    // A soft knee on the sine adds harmonics small speakers can play.
    const double s = std::tanh(1.6 * std::sin(kTwoPi * phase)) / std::tanh(1.6);
    out[i] = static_cast<float>(velocity * amp * s);
  }
  return out;
}

Buffer Snare(double velocity, std::uint32_t seed) {
  const std::size_t n = Samples(0.25);
  Buffer out(n);
  Rng rng(seed);
  Svf band;
  band.Set(2200.0, 0.9);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The noise outlasts the 190 Hz body, 60 ms against 40 ms, so the hit ends as a rustle rather
    // than a note.
    const double noise = band.Tick(rng.Bipolar()).band * std::exp(-t / 0.06);
    const double tone = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.04);
    const double attack = std::min(1.0, t / 0.0015);
    out[i] = static_cast<float>(velocity * attack * (1.1 * noise + 0.45 * tone));
  }
  return out;
}

Buffer Hat(double velocity, std::uint32_t seed, double length) {
  // length is the decay's time constant, not the duration. At 0.045 the buffer runs 0.19 s, by
  // which time the level is down to about 1.5 percent.
  const std::size_t n = Samples(length * 4.0 + 0.01);
  Buffer out(n);
  Rng rng(seed);
  Svf high;
  high.Set(7500.0, 0.8);
  Svf top;
  top.Set(13000.0, 0.7);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // High-pass first, then low-pass, leaves a band of noise between the two cutoffs. Both filters
    // carry state from sample to sample, so each must be ticked exactly once per sample.
    const double x = top.Tick(high.Tick(rng.Bipolar()).high).low;
    const double amp = std::exp(-t / length) * std::min(1.0, t / 0.001);
    out[i] = static_cast<float>(velocity * amp * x);
  }
  return out;
}

Buffer Shaker(double velocity, std::uint32_t seed) {
  const std::size_t n = Samples(0.12);
  Buffer out(n);
  Rng rng(seed);
  Svf band;
  band.Set(5200.0, 1.2);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Grains swell in, then die: a shaker, not a tick.
    const double amp = (t / 0.012) * std::exp(1.0 - t / 0.012) * std::exp(-t / 0.05);
    // The swell alone would reach 1 at 12 ms. The 50 ms decay pulls the peak forward to about 9.7
    // ms and down to about 0.81.
    out[i] = static_cast<float>(velocity * amp * band.Tick(rng.Bipolar()).band);
  }
  return out;
}

Buffer Crash(double velocity, std::uint32_t seed) {
  const std::size_t n = Samples(1.8);
  Buffer out(n);
  Rng rng(seed);
  Svf high;
  high.Set(4500.0, 0.7);
  Svf top;
  top.Set(11000.0, 0.7);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // This is the hat's filter chain with lower cutoffs and a much longer decay. The 1.8 s buffer
    // holds a little over three time constants.
    const double amp = std::exp(-t / 0.55) * std::min(1.0, t / 0.003);
    out[i] = static_cast<float>(velocity * amp * top.Tick(high.Tick(rng.Bipolar()).high).low);
  }
  return out;
}

}  // namespace sfx
