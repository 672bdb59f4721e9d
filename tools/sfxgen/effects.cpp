#include "effects.h"

#include <algorithm>
#include <cmath>

#include "instruments.h"
#include "mix.h"

namespace sfx {
namespace {

double Time(std::size_t i) { return static_cast<double>(i) / kRate; }

// Adds a room to a one-shot in place; the buffer is long enough for the
// tail we want to keep, the rest is faded by Finish.
void AddRoom(Buffer& b, double level, double size = 0.6) {
  Room room(size, 0.45);
  OnePoleLow tone;
  tone.Set(7000.0);
  for (float& x : b) x = static_cast<float>(x + level * tone.Tick(room.Tick(x)));
}

void AddEcho(Buffer& b, double seconds, double feedback, double level) {
  Echo echo(Samples(seconds), feedback, 5000.0);
  for (float& x : b) x = static_cast<float>(x + level * echo.Tick(x));
}

}  // namespace

// A soft, rounded blip: a sine that settles a little in pitch.
Buffer ButtonSound() {
  Buffer b(Samples(0.08));
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double f = 780.0 + 420.0 * std::exp(-t / 0.008);
    phase += f / kRate;
    const double amp = std::min(1.0, t / 0.0015) * std::exp(-t / 0.02);
    const double s = std::sin(kTwoPi * phase) + 0.2 * std::sin(kTwoPi * 2.0 * phase) * std::exp(-t / 0.006);
    b[i] = static_cast<float>(amp * s);
  }
  Finish(b, 0.0015, 0.015);
  return b;
}

// Band-passed noise whose centre swings up and back down as the panel moves.
Buffer SwooshSound() {
  const double length = 0.35;
  Buffer b(Samples(length));
  Rng rng(77);
  Svf band, body;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double x = Time(i) / length;
    const double centre = 320.0 * std::pow(10.0, std::sin(kPi * std::min(1.0, x * 0.9)));
    band.Set(centre, 1.6);
    body.Set(centre * 0.5, 0.7);
    const double amp = x < 0.42 ? std::pow(x / 0.42, 2.0) : std::exp(-(x - 0.42) / 0.16);
    const double n = rng.Bipolar();
    b[i] = static_cast<float>(amp * (band.Tick(n).band + 0.35 * body.Tick(n).low));
  }
  Finish(b, 0.004, 0.05);
  return b;
}

// The launcher: a rounded "thup" whose pitch drops, with a puff of air.
Buffer ShootSound() {
  Buffer b(Samples(0.2));
  Rng rng(11);
  Svf puff;
  puff.Set(1400.0, 0.8);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double f = 105.0 + 280.0 * std::exp(-t / 0.028);
    phase += f / kRate;
    const double amp = std::min(1.0, t / 0.002) * std::exp(-t / 0.06);
    const double thump = std::tanh(1.8 * std::sin(kTwoPi * phase)) / std::tanh(1.8);
    const double air = puff.Tick(rng.Bipolar()).band * std::exp(-t / 0.018);
    b[i] = static_cast<float>(amp * thump + 0.9 * air);
  }
  Finish(b, 0.0015, 0.03);
  return b;
}

// A bursting bubble: a quick upward chirp (as real bubbles ring) behind a
// bright click. pitch scales the whole sound for the variants.
Buffer PopSound(double pitch, std::uint32_t seed) {
  Buffer b(Samples(0.12));
  Rng rng(seed);
  Svf click;
  click.Set(4200.0 * pitch, 0.9);
  double phase = 0.0, phase2 = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double f = 620.0 * pitch * (1.0 + 1.3 * (1.0 - std::exp(-t / 0.018)));
    phase += f / kRate;
    phase2 += 2.7 * f / kRate;
    const double amp = std::min(1.0, t / 0.0008) * std::exp(-t / 0.022);
    const double ring = std::sin(kTwoPi * phase) + 0.25 * std::sin(kTwoPi * phase2) * std::exp(-t / 0.008);
    const double snap = click.Tick(rng.Bipolar()).band * std::exp(-t / 0.0035);
    b[i] = static_cast<float>(amp * ring + 1.4 * snap);
  }
  Finish(b, 0.0008, 0.02);
  return b;
}

// A bubble snapping into place: a short woody tick.
Buffer LandSound() {
  Buffer b(Samples(0.09));
  Rng rng(23);
  Svf band;
  band.Set(2600.0, 1.4);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double attack = std::min(1.0, t / 0.001);
    const double knock = std::sin(kTwoPi * 540.0 * t) * std::exp(-t / 0.018);
    const double tick = std::sin(kTwoPi * 1650.0 * t) * std::exp(-t / 0.006);
    const double grain = band.Tick(rng.Bipolar()).band * std::exp(-t / 0.004);
    b[i] = static_cast<float>(attack * (knock + 0.45 * tick + 0.8 * grain));
  }
  Finish(b, 0.001, 0.02);
  return b;
}

// The board lowering a row: a heavy thud with a low rumble. The thud is
// driven into a soft knee so phone speakers still hear its harmonics.
Buffer ShiftDownSound() {
  Buffer b(Samples(0.5));
  Rng rng(31);
  Svf rumble;
  rumble.Set(170.0, 0.8);
  double phase = 0.0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double f = 46.0 + 75.0 * std::exp(-t / 0.05);
    phase += f / kRate;
    const double amp = std::min(1.0, t / 0.004) * std::exp(-t / 0.16);
    const double thud = std::tanh(2.2 * std::sin(kTwoPi * phase)) / std::tanh(2.2);
    const double clunk = (std::sin(kTwoPi * 235.0 * t) + 0.6 * std::sin(kTwoPi * 172.0 * t)) * std::exp(-t / 0.035);
    const double rum = rumble.Tick(rng.Bipolar()).low * (t / 0.03 < 1.0 ? t / 0.03 : 1.0) * std::exp(-t / 0.17);
    b[i] = static_cast<float>(amp * thud + 0.3 * clunk + 3.0 * rum);
  }
  Finish(b, 0.002, 0.06);
  return b;
}

// Level cleared: a quick rising arpeggio that blooms into a ringing chord
// with a few sparkles on top.
Buffer WinSound() {
  Buffer b(Samples(2.0));
  const KeysTone pluck{1.0, 1.0, 0.35, 0.15};
  const char notes[] = {0, 4, 7, 12, 16, 19};
  for (int k = 0; k < 6; ++k) {
    const Buffer n = Keys(MidiHz(72 + notes[k]), 0.12, 0.6 + 0.05 * k, pluck);
    AddAt(b, Samples(0.085 * k), n);
  }
  const KeysTone ring{0.8, 1.0, 0.9, 0.45};
  for (int m : {72, 84, 88, 91, 96}) {
    const Buffer n = Keys(MidiHz(m), 1.0, m == 72 ? 0.5 : 0.42, ring);
    AddAt(b, Samples(0.55), n);
  }
  const KeysTone glass{0.6, 3.5, 0.18, 0.1};
  Rng rng(91);
  const int penta[] = {96, 98, 100, 103, 105, 108};
  for (int k = 0; k < 7; ++k) {
    const double at = 0.65 + 0.13 * k + 0.04 * rng.Unit();
    const Buffer n = Keys(MidiHz(penta[rng.Next() % 6]), 0.05, 0.12, glass);
    AddAt(b, Samples(at), n);
  }
  AddEcho(b, 0.16, 0.3, 0.35);
  AddRoom(b, 0.45);
  Finish(b, 0.002, 0.3);
  return b;
}

// Game lost: a slow, drooping descent on a muted, reedy voice.
Buffer GameOverSound() {
  Buffer b(Samples(2.1));
  struct Step { double at, gate, midi; };
  const Step steps[] = {{0.0, 0.32, 67}, {0.38, 0.32, 66}, {0.76, 0.32, 65}, {1.14, 0.7, 64}};
  for (const Step& s : steps) {
    const bool last = s.gate > 0.5;
    Adsr env{0.03, 0.3, 0.75, last ? 0.25 : 0.08};
    Buffer n(Samples(env.Length(s.gate)));
    double phase = 0.0;
    for (std::size_t i = 0; i < n.size(); ++i) {
      const double t = Time(i);
      // Each note sags slightly; the last one wobbles as it fades.
      const double sag = 1.0 - 0.012 * std::min(1.0, t / s.gate);
      const double wobble = last ? 1.0 + 0.012 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t / 0.2) : 1.0;
      const double f = MidiHz(s.midi) * sag * wobble;
      phase += f / kRate;
      // A "wah": the tone opens, then closes again over each note.
      const double open = 0.25 + 0.4 * std::sin(kPi * std::min(1.0, t / env.Length(s.gate)));
      const double v = Additive(phase, f, 10, [&](int h) { return std::pow(open, h - 1) / h; });
      const double under = 0.35 * std::sin(kTwoPi * phase * 0.5);
      n[i] = static_cast<float>(env(t, s.gate) * (v + under));
    }
    AddAt(b, Samples(s.at), n);
  }
  AddRoom(b, 0.3, 0.5);
  Finish(b, 0.003, 0.25);
  return b;
}

// Refused: two low, buzzy beeps (a rolled-off saw, so it buzzes without rasping).
Buffer ErrorSound() {
  Buffer b(Samples(0.3));
  for (double at : {0.0, 0.155}) {
    Adsr env{0.004, 0.05, 0.8, 0.02};
    const double gate = 0.105;
    Buffer n(Samples(env.Length(gate)));
    const double f = 185.0;
    for (std::size_t i = 0; i < n.size(); ++i) {
      const double t = Time(i);
      const double v = Additive(f * t, f, 16, [&](int h) { return std::exp(-h * f / 1800.0) / h; });
      n[i] = static_cast<float>(env(t, gate) * v);
    }
    AddAt(b, Samples(at), n);
  }
  Finish(b, 0.002, 0.01);
  return b;
}

// A combo: a shower of glassy notes running upwards, with a little shimmer.
Buffer ComboSound() {
  Buffer b(Samples(0.7));
  const KeysTone bell{0.7, 1.0, 0.2, 0.12};
  const KeysTone glass{0.35, 3.5, 0.12, 0.08};
  const int run[] = {84, 88, 91, 96, 100, 103};
  for (int k = 0; k < 6; ++k) {
    const double at = 0.045 * k;
    AddAt(b, Samples(at), Keys(MidiHz(run[k]), 0.08, 0.5, bell));
    AddAt(b, Samples(at + 0.01), Keys(MidiHz(run[k] + 12), 0.04, 0.15, glass));
  }
  Rng rng(57);
  Svf air;
  air.Set(9000.0, 0.7);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double swell = std::sin(kPi * std::min(1.0, t / 0.5));
    const double grain = 0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t);
    b[i] += static_cast<float>(0.08 * swell * grain * air.Tick(rng.Bipolar()).high);
  }
  AddEcho(b, 0.09, 0.35, 0.4);
  AddRoom(b, 0.35, 0.5);
  Finish(b, 0.001, 0.15);
  return b;
}

// "Get ready": three bell notes stepping up in fourths and fifths, the last left to ring.
Buffer ReadySound() {
  Buffer b(Samples(0.8));
  const KeysTone chime{0.75, 1.0, 0.45, 0.2};
  const struct { double at, gate, midi, vel; } steps[] = {
      {0.0, 0.1, 74, 0.5}, {0.12, 0.1, 79, 0.55}, {0.24, 0.35, 86, 0.6}};
  for (const auto& s : steps) {
    AddAt(b, Samples(s.at), Keys(MidiHz(s.midi), s.gate, s.vel, chime));
    AddAt(b, Samples(s.at), Keys(MidiHz(s.midi - 12), s.gate, s.vel * 0.35, chime));
  }
  AddRoom(b, 0.35, 0.5);
  Finish(b, 0.001, 0.15);
  return b;
}

// A shot glancing off a side wall: a short, soft wooden tock, rounder and shorter than the
// land. The game plays it quieter still, so a bank shot is heard but never competes.
Buffer BounceSound() {
  Buffer b(Samples(0.06));
  Rng rng(41);
  Svf band;
  band.Set(1800.0, 1.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = Time(i);
    const double attack = std::min(1.0, t / 0.0015);
    const double f = 760.0 + 140.0 * std::exp(-t / 0.01);
    const double body = std::sin(kTwoPi * f * t) * std::exp(-t / 0.012);
    const double grain = band.Tick(rng.Bipolar()).band * std::exp(-t / 0.003);
    b[i] = static_cast<float>(attack * (body + 0.35 * grain));
  }
  Finish(b, 0.0015, 0.02);
  return b;
}

// One shot left before the board comes down: two short falling beeps, soft-edged so they
// warn without sounding like a failure.
Buffer WarningSound() {
  Buffer b(Samples(0.26));
  const struct { double at, hz; } beeps[] = {{0.0, 988.0}, {0.12, 740.0}};
  for (const auto& beep : beeps) {
    const std::size_t from = Samples(beep.at);
    for (std::size_t i = 0; i < Samples(0.11) && from + i < b.size(); ++i) {
      const double t = Time(i);
      const double amp = std::min(1.0, t / 0.004) * std::exp(-t / 0.045);
      const double ph = kTwoPi * beep.hz * t;
      b[from + i] += static_cast<float>(amp * (std::sin(ph) + 0.25 * std::sin(3.0 * ph)));
    }
  }
  Finish(b, 0.001, 0.03);
  return b;
}

// A new best score: a quick rising run ending on a held major chord with a little shimmer.
Buffer NewBestSound() {
  Buffer b(Samples(0.75));
  const KeysTone bell{0.7, 1.0, 0.3, 0.15};
  const struct { double at, gate, midi, vel; } steps[] = {
      {0.0, 0.06, 76, 0.45}, {0.07, 0.06, 79, 0.5}, {0.14, 0.06, 84, 0.55}, {0.21, 0.3, 88, 0.6}};
  for (const auto& s : steps) AddAt(b, Samples(s.at), Keys(MidiHz(s.midi), s.gate, s.vel, bell));
  AddAt(b, Samples(0.21), Keys(MidiHz(84), 0.3, 0.3, bell));
  AddAt(b, Samples(0.21), Keys(MidiHz(91), 0.3, 0.25, bell));
  AddEcho(b, 0.08, 0.3, 0.3);
  AddRoom(b, 0.3, 0.5);
  Finish(b, 0.001, 0.15);
  return b;
}

// A star filling in on the win panel: one bright glassy ding.
Buffer StarSound() {
  Buffer b(Samples(0.3));
  const KeysTone glass{0.5, 2.5, 0.15, 0.1};
  AddAt(b, 0, Keys(MidiHz(93), 0.05, 0.6, glass));
  AddAt(b, Samples(0.005), Keys(MidiHz(105), 0.03, 0.2, glass));
  AddRoom(b, 0.25, 0.4);
  Finish(b, 0.001, 0.1);
  return b;
}

}  // namespace sfx
