// 16-bit mono PCM WAV at 44100 Hz: the only format the game ships.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

// Rounds to 16 bits (clamping, though a finished sound never reaches full scale).
std::vector<std::int16_t> ToPcm16(const Buffer& b);

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm);

struct WavData {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};
// Reads the fmt and data chunks of a RIFF file; false on anything malformed.
bool ReadWav(const std::string& path, WavData& out, std::string& error);

}  // namespace sfx
