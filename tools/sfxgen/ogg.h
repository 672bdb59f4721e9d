// Ogg Vorbis for the two music loops: WAV would make them the bulk of the
// game's download, and the game streams them anyway.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

// Encodes mono float samples at kRate with libvorbisenc's quality scale
// (-0.1 .. 1.0). The stream serial is fixed, so the same samples always
// give the same bytes.
bool WriteOgg(const std::string& path, const Buffer& samples, float quality, std::string& error);

struct OggData {
  int channels = 0, rate = 0;
  long bitrate = 0;                   // nominal, bits per second
  std::vector<std::int16_t> samples;  // decoded, interleaved
};
// Decodes a whole file with libvorbisfile; false with a reason if it is not Ogg Vorbis.
bool ReadOgg(const std::string& path, OggData& out, std::string& error);

}  // namespace sfx
