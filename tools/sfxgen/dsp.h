// Small building blocks for the sound generator: oscillators, envelopes,
// filters and a deterministic noise source. Everything works on float mono
// buffers at one fixed rate.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <numbers>
#include <vector>

namespace sfx {

inline constexpr int kRate = 44100;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<float>;

inline std::size_t Samples(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Our own generator so the noise is the same with every standard library
// (std distributions are not).
struct Rng {
  std::uint32_t state;
  explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // Uniform in [-1, 1).
  float Bipolar() { return static_cast<float>(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
  // Uniform in [0, 1).
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
};

// Sum of harmonics 1..n with amplitude weight(n), skipping those above
// the audible band so nothing aliases. phase is in cycles.
template <class Weight>
inline double Additive(double phase, double freq, int maxHarmonic, Weight weight) {
  double sum = 0.0;
  for (int n = 1; n <= maxHarmonic; ++n) {
    if (freq * n > 16000.0) break;
    const double w = weight(n);
    if (w != 0.0) sum += w * std::sin(kTwoPi * phase * n);
  }
  return sum;
}

// Attack, decay to sustain while the gate is held, then an exponential-ish
// release. t and gate in seconds.
struct Adsr {
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
  double operator()(double t, double gate) const {
    auto held = [&](double u) {
      if (u < attack) return u / attack;
      const double d = u - attack;
      return sustain + (1.0 - sustain) * std::exp(-d / decay);
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double level = held(gate);
    const double r = t - gate;
    if (r >= release) return 0.0;
    // Raised-cosine release: smooth into zero, no corner.
    return level * 0.5 * (1.0 + std::cos(kPi * r / release));
  }
  double Length(double gate) const { return gate + release; }
};

// Trapezoidal state-variable filter: stable under fast cutoff sweeps.
struct Svf {
  double ic1 = 0.0, ic2 = 0.0;
  double g = 0.0, k = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;
  void Set(double cutoff, double q) {
    if (cutoff > 0.45 * kRate) cutoff = 0.45 * kRate;
    if (cutoff < 10.0) cutoff = 10.0;
    g = std::tan(kPi * cutoff / kRate);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  struct Out { double low, band, high; };
  Out Tick(double x) {
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {v2, v1, x - k * v1 - v2};
  }
};

struct OnePoleLow {
  double y = 0.0, a = 0.0;
  void Set(double cutoff) { a = 1.0 - std::exp(-kTwoPi * cutoff / kRate); }
  double Tick(double x) { return y += a * (x - y); }
};

// Removes DC and rumble below a few tens of hertz.
struct DcBlock {
  double x1 = 0.0, y1 = 0.0, r = 0.0;
  explicit DcBlock(double cutoff = 20.0) : r(std::exp(-kTwoPi * cutoff / kRate)) {}
  double Tick(double x) {
    const double y = x - x1 + r * y1;
    x1 = x;
    y1 = y;
    return y;
  }
};

// Fixed-length delay line with feedback, read at an integer offset.
struct Echo {
  std::vector<float> line;
  std::size_t pos = 0;
  double feedback = 0.3;
  OnePoleLow tone;
  Echo(std::size_t length, double fb, double toneHz) : line(length, 0.0f), feedback(fb) { tone.Set(toneHz); }
  double Tick(double x) {
    const double out = line[pos];
    line[pos] = static_cast<float>(x + feedback * tone.Tick(out));
    pos = (pos + 1) % line.size();
    return out;
  }
};

// A compact comb-and-allpass room; enough to give the music some air.
struct Room {
  struct Comb {
    std::vector<float> buf;
    std::size_t pos = 0;
    double store = 0.0, feedback, damp;
    Comb(std::size_t n, double fb, double d) : buf(n, 0.0f), feedback(fb), damp(d) {}
    double Tick(double x) {
      const double out = buf[pos];
      store = out * (1.0 - damp) + store * damp;
      buf[pos] = static_cast<float>(x + store * feedback);
      pos = (pos + 1) % buf.size();
      return out;
    }
  };
  struct Allpass {
    std::vector<float> buf;
    std::size_t pos = 0;
    explicit Allpass(std::size_t n) : buf(n, 0.0f) {}
    double Tick(double x) {
      const double b = buf[pos];
      buf[pos] = static_cast<float>(x + b * 0.5);
      pos = (pos + 1) % buf.size();
      return b - x;
    }
  };
  std::vector<Comb> combs;
  std::vector<Allpass> allpasses;
  explicit Room(double size = 0.8, double damp = 0.35) {
    for (std::size_t n : {1116u, 1188u, 1277u, 1356u, 1422u, 1491u})
      combs.emplace_back(n, 0.7 + 0.28 * size, damp);
    for (std::size_t n : {556u, 441u, 341u}) allpasses.emplace_back(n);
  }
  double Tick(double x) {
    double sum = 0.0;
    for (auto& c : combs) sum += c.Tick(x * 0.1);
    for (auto& a : allpasses) sum = a.Tick(sum);
    return sum;
  }
};

// Adds src into dst starting at offset, wrapping around dst's end, so a
// note that rings past the last bar of a loop sounds at its start.
inline void AddWrapped(Buffer& dst, std::size_t offset, const Buffer& src, float gain = 1.0f) {
  const std::size_t n = dst.size();
  for (std::size_t i = 0; i < src.size(); ++i) dst[(offset + i) % n] += gain * src[i];
}

inline void AddAt(Buffer& dst, std::size_t offset, const Buffer& src, float gain = 1.0f) {
  for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) dst[offset + i] += gain * src[i];
}

// Runs a stateful processor over a looping buffer several times and keeps
// the last pass, so echoes and filter state at the loop start are the ones
// the loop's own end leaves behind.
template <class Proc>
inline Buffer ProcessLoop(const Buffer& in, Proc&& proc, int passes = 3) {
  Buffer out(in.size());
  for (int p = 0; p < passes; ++p)
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = static_cast<float>(proc(in[i]));
  return out;
}

}  // namespace sfx
