/*
 * Melody and chord text becomes notes, the voices turn those into buffers, and the buffers are
 * added to the dry, echo and room buses of a LoopMix, whose Render makes the finished loop.
 * Positions stay in beats until PlayNotes, AddHit or a direct AddWrapped call converts them to
 * samples. Gains and velocities matter only relative to each other, because Render normalizes the
 * sum. The noise seeds count up in playing order, so inserting a drum hit changes the noise of the
 * hits generated after it.
 */
#include "music.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "instruments.h"
#include "mix.h"

namespace sfx {

double NoteNumber(const std::string& name) {
  static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note " + name);
  // The table is indexed by letter but counts semitones from C, where the octave number changes.
  // A4 gives 12 * 5 + 9 = 69.
  int pc = kSteps[name[0] - 'A'];
  std::size_t i = 1;
  // The step may leave the range 0 to 11 and is not wrapped, which puts the note in the right
  // octave: Cb4 is 59, the same as B3.
  if (name[i] == '#') { ++pc; ++i; }
  else if (name[i] == 'b') { --pc; ++i; }
  const int octave = std::stoi(name.substr(i));
  return 12.0 * (octave + 1) + pc;
}

// startBeat is both input and output, so passing one variable through successive calls lays bars
// end to end. A malformed token throws.
std::vector<Note> ParseMelody(const std::string& text, double& startBeat, double velocity) {
  std::vector<Note> notes;
  std::istringstream in(text);
  std::string token;
  while (in >> token) {
    const auto colon = token.find(':');
    if (colon == std::string::npos) throw std::runtime_error("bad token " + token);
    const double length = std::stod(token.substr(colon + 1));
    const std::string name = token.substr(0, colon);
    if (name != "r") {
      // Notes on the beat speak a little louder than those between.
      const bool onBeat = std::fabs(startBeat - std::round(startBeat)) < 1e-9;
      // A base velocity of 0.55 becomes 0.473 off the beat. The small tolerance above absorbs
      // rounding in the summed lengths.
      notes.push_back({startBeat, length, NoteNumber(name), velocity * (onBeat ? 1.0 : 0.86)});
    }
    // Rests advance the position too, though they add no note.
    startBeat += length;
  }
  return notes;
}

namespace {

struct Chord {
  int root;  // pitch class
  bool minor;
};

Chord ParseChord(const std::string& name) {
  // The octave 4 is there only to satisfy NoteNumber, and the remainder by 12 removes it again.
  // F#m is read as F#4, or 66, which gives root 6 and minor.
  const double n = NoteNumber(name.substr(0, name.size() > 1 && name[1] == '#' ? 2 : 1) + "4");
  return {static_cast<int>(n) % 12, name.back() == 'm'};
}

std::vector<Chord> ParseChords(const std::string& text) {
  std::vector<Chord> chords;
  std::istringstream in(text);
  std::string token;
  while (in >> token) chords.push_back(ParseChord(token));
  return chords;
}

// The chord's three tones, each put in the octave that starts at low.
std::vector<int> Voicing(const Chord& c, int low) {
  std::vector<int> tones;
  // Folding each tone into one octave keeps successive chords close together instead of leaping
  // with their roots. C major from 55 becomes 60, 64 and 55.
  for (int iv : {0, c.minor ? 3 : 4, 7}) {
    int m = c.root + iv;
    while (m < low) m += 12;
    while (m >= low + 12) m -= 12;
    tones.push_back(m);
  }
  // Folding can put the fifth or third below the root, so sort to let callers pick tones from
  // lowest to highest.
  std::sort(tones.begin(), tones.end());
  return tones;
}

int BassRoot(const Chord& c, int low) {
  // The result lies between low and low + 11. From 40, C becomes 48 and E stays at 40.
  int m = c.root;
  while (m < low) m += 12;
  while (m >= low + 12) m -= 12;
  return m;
}

// Plays notes through a voice into a looping bus.
template <class Voice>
void PlayNotes(Buffer& bus, const std::vector<Note>& notes, double beatSec, double legato, Voice voice, float gain = 1.0f) {
  for (const Note& n : notes) {
    // legato shortens the gate but not the spacing of onsets. One beat at 90 a minute lasts 0.667
    // s, and 0.92 of it holds the note for 0.613 s before the release begins.
    const Buffer b = voice(MidiHz(n.midi), n.length * beatSec * legato, n.velocity);
    AddWrapped(bus, Samples(n.beat * beatSec), b, gain);
  }
}

// Takes a finished buffer, so one rendering can be added to several buses or at several beats.
void AddHit(Buffer& bus, double beat, double beatSec, const Buffer& hit, float gain) {
  AddWrapped(bus, Samples(beat * beatSec), hit, gain);
}

}  // namespace

// Relaxed and sunny: 90 beats a minute, 12 bars of 4/4 = exactly 32 s.
Buffer MenuMusic() {
  constexpr double kBpm = 90.0;
  constexpr int kBars = 12;
  const double beat = 60.0 / kBpm;
  const std::size_t length = Samples(kBars * 4 * beat);
  LoopMix mix(length);

  // The chords are indexed by bar below, so this list needs at least kBars names.
  const auto chords = ParseChords("C Am F G C Em F G Am F Dm G");
  const char* melody[kBars] = {
      "E5:1 G5:1 C6:1.5 B5:0.5",  "A5:2 E5:1 C5:1",          "F5:1 A5:1 C6:1 A5:1",
      "G5:3 r:1",                 "E5:0.5 F5:0.5 G5:1 E5:1 C5:1", "B4:1 E5:1 G5:2",
      "A5:1 G5:0.5 F5:0.5 E5:1 F5:1", "D5:3 r:1",            "C5:1 E5:1 A5:1.5 G5:0.5",
      "F5:1 A5:1 C6:2",           "D6:1 C6:0.5 A5:0.5 F5:1 A5:1", "G5:1.5 F5:0.5 E5:1 D5:1",
  };
  // The position runs on from bar to bar, so each string must add up to four beats. A bar that is
  // too short or too long would shift the rest of the tune against the chords.
  double at = 0.0;
  std::vector<Note> lead;
  for (const char* bar : melody) {
    auto notes = ParseMelody(bar, at, 0.55);
    lead.insert(lead.end(), notes.begin(), notes.end());
  }
  KeysTone keys{0.9, 1.0, 0.7, 0.3};
  // The same notes are rendered again for each bus. The voice has no randomness, so the sends
  // match the dry signal exactly.
  PlayNotes(mix.dry, lead, beat, 0.92, [&](double f, double g, double v) { return Keys(f, g, v, keys); });
  PlayNotes(mix.echoSend, lead, beat, 0.92, [&](double f, double g, double v) { return Keys(f, g, v, keys); }, 0.3f);
  PlayNotes(mix.roomSend, lead, beat, 0.92, [&](double f, double g, double v) { return Keys(f, g, v, keys); }, 0.35f);

  // Chords: a quiet pad plus a gently broken chord on soft keys.
  KeysTone soft{0.45, 1.0, 0.35, 0.2};
  for (int bar = 0; bar < kBars; ++bar) {
    const auto tones = Voicing(chords[bar], 55);
    for (int m : tones) {
      // The gate closes 0.15 s before the bar ends, but the pad's long release overlaps the next
      // chord's slow attack. In the last bar that tail wraps into the first.
      const Buffer p = Pad(MidiHz(m), 4 * beat - 0.15, 0.13);
      AddWrapped(mix.dry, Samples(bar * 4 * beat), p);
      AddWrapped(mix.roomSend, Samples(bar * 4 * beat), p, 0.5f);
    }
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int k = 0; k < 8; ++k) {
      // Both raised steps fall on the top tone. For C, with tones 55, 60 and 64, the bar plays 55,
      // 60, 76, 60, 55, 76, 60, 64.
      const int m = tones[pattern[k]] + (k == 2 || k == 5 ? 12 : 0);
      const double vel = (k % 2 ? 0.13 : 0.17);
      const Buffer b = Keys(MidiHz(m), 0.45 * beat, vel, soft);
      AddHit(mix.dry, bar * 4 + k * 0.5, beat, b, 1.0f);
      AddHit(mix.roomSend, bar * 4 + k * 0.5, beat, b, 0.4f);
    }
  }

  // Bass: root, a pickup fifth, root, fifth.
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = BassRoot(chords[bar], 40);
    // Every second bar ends on the octave instead of the fifth. C at 48 plays 48, 55, 48, 55, and
    // the Am after it at 45 plays 45, 52, 45, 57.
    const std::vector<Note> line = {
        {bar * 4.0, 1.5, double(root), 0.8},
        {bar * 4.0 + 1.5, 0.5, double(root + 7), 0.55},
        {bar * 4.0 + 2.0, 1.0, double(root), 0.7},
        {bar * 4.0 + 3.0, 1.0, double(root + (bar % 2 ? 12 : 7)), 0.6},
    };
    PlayNotes(mix.dry, line, beat, 0.9, [](double f, double g, double v) { return Bass(f, g, v, 0.5); }, 0.95f);
  }

  // Light percussion: soft kick, a brushed snare on the backbeat, shaker eighths.
  const Buffer kick = Kick(1.0);
  // A new seed for each noise hit keeps repeats from sounding identical. The kick has no noise, so
  // one rendering serves them all.
  std::uint32_t seed = 1000;
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    AddHit(mix.dry, b0, beat, kick, 0.55f);
    AddHit(mix.dry, b0 + 2.0, beat, kick, 0.45f);
    // Every fourth bar gets an extra, lighter kick half a beat before the next bar.
    if (bar % 4 == 3) AddHit(mix.dry, b0 + 3.5, beat, kick, 0.3f);
    for (double bb : {1.0, 3.0}) {
      const Buffer s = Snare(0.3, seed++);
      AddHit(mix.dry, b0 + bb, beat, s, 1.0f);
      AddHit(mix.roomSend, b0 + bb, beat, s, 0.6f);
    }
    for (int k = 0; k < 8; ++k) {
      const Buffer sh = Shaker(k % 2 ? 0.22 : 0.13, seed++);
      AddHit(mix.dry, b0 + k * 0.5, beat, sh, 1.0f);
    }
  }

  // The echo and room settings are read by Render, so they must be in place before it is called.
  // This delay comes to 0.5 s.
  mix.echoSeconds = 0.75 * beat;  // a dotted eighth
  mix.echoFeedback = 0.32;
  mix.roomLevel = 0.55;
  return mix.Render();
}

// Brighter and driving: 120 beats a minute, 16 bars = exactly 32 s.
Buffer GameMusic() {
  constexpr double kBpm = 120.0;
  constexpr int kBars = 16;
  const double beat = 60.0 / kBpm;
  const std::size_t length = Samples(kBars * 4 * beat);
  LoopMix mix(length);

  // One chord per bar again, so sixteen names.
  const auto chords = ParseChords("G D Em C G D C D Em C G D Em C Am D");
  const char* melody[kBars] = {
      "B5:0.5 D6:0.5 B5:0.5 G5:0.5 A5:1 B5:1",
      "A5:0.5 F#5:0.5 D5:1 E5:0.5 F#5:0.5 A5:1",
      "G5:1 E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5",
      "E5:1.5 G5:0.5 E5:1 D5:1",
      "B5:0.5 D6:0.5 B5:0.5 G5:0.5 A5:1 B5:1",
      "C6:0.5 B5:0.5 A5:1 F#5:1 D5:1",
      "E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1",
      "A5:2 F#5:1 r:1",
      "E6:1 D6:0.5 B5:0.5 G5:1 B5:1",
      "C6:1 B5:0.5 A5:0.5 G5:1 E5:1",
      "D5:0.5 G5:0.5 B5:0.5 D6:0.5 B5:1 G5:1",
      "F#5:0.5 A5:0.5 D6:1 C6:0.5 B5:0.5 A5:1",
      "G5:0.5 B5:0.5 E6:1 D6:0.5 B5:0.5 G5:1",
      "E5:0.5 G5:0.5 C6:1 E6:1 D6:1",
      "C6:1 A5:1 E5:0.5 A5:0.5 C6:1",
      "D6:1 C6:0.5 A5:0.5 F#5:1 A5:1",
  };
  double at = 0.0;
  std::vector<Note> lead;
  for (const char* bar : melody) {
    auto notes = ParseMelody(bar, at, 0.42);
    lead.insert(lead.end(), notes.begin(), notes.end());
  }
  // The lead sits an octave down; the melody is written where it reads best.
  for (Note& n : lead) n.midi -= 12.0;
  auto leadVoice = [](double f, double g, double v) { return Lead(f, g, v); };
  PlayNotes(mix.dry, lead, beat, 0.85, leadVoice);
  PlayNotes(mix.echoSend, lead, beat, 0.85, leadVoice, 0.25f);
  PlayNotes(mix.roomSend, lead, beat, 0.85, leadVoice, 0.25f);
  // A bell doubling an octave up brightens the tune without hardening it.
  KeysTone bell{0.5, 1.0, 0.25, 0.15};
  // The lead notes have already been lowered, so adding 12 puts the bell at the written pitch. A
  // written B5 is 83: the lead plays 71 and the bell 83.
  for (const Note& n : lead) {
    const Buffer b = Keys(MidiHz(n.midi + 12.0), 0.4 * n.length * beat, n.velocity * 0.32, bell);
    AddHit(mix.dry, n.beat, beat, b, 1.0f);
    AddHit(mix.echoSend, n.beat, beat, b, 0.3f);
  }

  // Pad underneath, off-beat chord stabs on top.
  KeysTone stab{0.6, 1.0, 0.12, 0.08};
  for (int bar = 0; bar < kBars; ++bar) {
    const auto low = Voicing(chords[bar], 55);
    for (int m : low) {
      const Buffer p = Pad(MidiHz(m), 4 * beat - 0.1, 0.09);
      AddWrapped(mix.dry, Samples(bar * 4 * beat), p);
      AddWrapped(mix.roomSend, Samples(bar * 4 * beat), p, 0.4f);
    }
    // A second voicing starting at 62 keeps the stabs mostly above the pad. G gives 62, 67 and 71.
    const auto high = Voicing(chords[bar], 62);
    for (int k = 0; k < 4; ++k) {
      for (int m : high) {
        const Buffer s = Keys(MidiHz(m), 0.2 * beat, 0.085, stab);
        AddHit(mix.dry, bar * 4 + k + 0.5, beat, s, 1.0f);
        AddHit(mix.roomSend, bar * 4 + k + 0.5, beat, s, 0.3f);
      }
    }
  }

  // Bass in driving eighths, an octave jump at the end of each half bar.
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = BassRoot(chords[bar], 38);
    std::vector<Note> line;
    for (int k = 0; k < 8; ++k) {
      const int m = root + (k == 3 || k == 7 ? 12 : 0);
      // The notes fill the bar without rests, but the 0.75 legato closes each gate after 0.1875 s
      // of a 0.25 s step, which keeps the line punchy.
      line.push_back({bar * 4.0 + k * 0.5, 0.5, double(m), k % 2 ? 0.6 : 0.8});
    }
    PlayNotes(mix.dry, line, beat, 0.75, [](double f, double g, double v) { return Bass(f, g, v, 0.9); }, 0.85f);
  }

  // Drums: four on the floor, backbeat snare, off-beat hats, a fill into the top.
  const Buffer kick = Kick(1.0);
  std::uint32_t seed = 5000;
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = bar * 4.0;
    for (int k = 0; k < 4; ++k) AddHit(mix.dry, b0 + k, beat, kick, k % 2 ? 0.5f : 0.6f);
    for (double bb : {1.0, 3.0}) {
      const Buffer s = Snare(0.5, seed++);
      AddHit(mix.dry, b0 + bb, beat, s, 1.0f);
      AddHit(mix.roomSend, b0 + bb, beat, s, 0.5f);
    }
    for (int k = 0; k < 16; ++k) {
      if (k % 4 == 0) continue;  // the kick has the beat
      // k counts sixteenths, so a remainder of 2 is the off-beat eighth, which gets the louder,
      // longer hat. The remaining steps are short and quiet.
      const bool off = k % 4 == 2;
      const Buffer h = Hat(off ? 0.32 : 0.12, seed++, off ? 0.045 : 0.02);
      AddHit(mix.dry, b0 + k * 0.25, beat, h, 1.0f);
    }
    if (bar == kBars - 1) {
      // Three snares on the last sixteenths rise from 0.22 through 0.32 to 0.42, leading into the
      // first beat when the loop repeats.
      for (int k = 0; k < 3; ++k) AddHit(mix.dry, b0 + 3.25 + k * 0.25, beat, Snare(0.22 + 0.1 * k, seed++), 1.0f);
    }
    // The crash marks the start of each half, at bars 0 and 8.
    if (bar % 8 == 0) {
      const Buffer c = Crash(0.2, seed++);
      AddHit(mix.dry, b0, beat, c, 1.0f);
      AddHit(mix.roomSend, b0, beat, c, 0.4f);
    }
  }

  // At this tempo the delay is 0.375 s.
  mix.echoSeconds = 0.75 * beat;
  mix.echoFeedback = 0.28;
  mix.roomLevel = 0.4;
  return mix.Render();
}

}  // namespace sfx
