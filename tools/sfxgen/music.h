// The two background loops. Both are whole bars long and wrap every tail
// (note releases, echo, room) around to the start, so they loop seamlessly.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

struct Note {
  double beat;    // onset, in beats from the loop start
  double length;  // in beats
  double midi;
  double velocity;
};

// Reads one line of melody such as "E5:1 G5:0.5 r:0.5 C6:2" (names with #
// or b, octave 4 holds middle C, "r" is a rest) placed from startBeat.
// Returns the notes and advances startBeat past the line.
std::vector<Note> ParseMelody(const std::string& text, double& startBeat, double velocity);
double NoteNumber(const std::string& name);

Buffer MenuMusic();
Buffer GameMusic();

}  // namespace sfx
