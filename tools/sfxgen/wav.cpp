/*
 * Converts sound buffers to 16-bit PCM and moves that PCM to and from WAV files. ToPcm16 makes the
 * samples that WriteWav stores behind a fixed 44-byte header. ReadWav loads a whole file into
 * memory and walks its chunks, so fmt and data may come in either order with others between them.
 * The byte helpers fix little-endian order in both directions, whatever the host uses.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace sfx {
namespace {

void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
std::uint32_t Get16(const std::string& s, std::size_t at) {
  // The uint8_t casts stop a signed char from sign-extending into the upper bits: bytes 80 FF must
  // give 0xFF80, which ReadWav then narrows to -128.
  return static_cast<std::uint8_t>(s[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 1])) << 8;
}
std::uint32_t Get32(const std::string& s, std::size_t at) { return Get16(s, at) | Get16(s, at + 2) << 16; }

}  // namespace

std::vector<std::int16_t> ToPcm16(const Buffer& b) {
  std::vector<std::int16_t> pcm(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    // Scaling by 32767 keeps zero at zero and is symmetric: 1.0 gives 32767 and -1.0 gives -32767.
    const long v = std::lround(static_cast<double>(b[i]) * 32767.0);
    pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
  }
  return pcm;
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& pcm) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string s;
  s.reserve(44 + dataBytes);
  s += "RIFF";
  // The RIFF size leaves out its own 8-byte preamble, hence 44 - 8 = 36 plus the samples.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);             // PCM
  Put16(s, 1);             // mono
  Put32(s, kRate);
  Put32(s, kRate * 2);     // bytes per second
  Put16(s, 2);             // block align
  Put16(s, 16);            // bits per sample
  s += "data";
  Put32(s, dataBytes);
  for (std::int16_t v : pcm) Put16(s, static_cast<std::uint16_t>(v));
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(s.data(), static_cast<std::streamsize>(s.size()));
  return static_cast<bool>(f);
}

bool ReadWav(const std::string& path, WavData& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) { error = "cannot open"; return false; }
  const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) { error = "not RIFF/WAVE"; return false; }
  if (Get32(s, 4) + 8 != s.size()) { error = "RIFF size does not match the file"; return false; }
  bool haveFmt = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= s.size()) {
    const std::string id = s.substr(at, 4);
    const std::uint32_t size = Get32(s, at + 4);
    const std::size_t body = at + 8;
    if (body + size > s.size()) { error = "chunk " + id + " runs past the end"; return false; }
    if (id == "fmt " && size >= 16) {
      out.format = static_cast<int>(Get16(s, body));
      out.channels = static_cast<int>(Get16(s, body + 2));
      out.rate = static_cast<int>(Get32(s, body + 4));
      out.bits = static_cast<int>(Get16(s, body + 14));
      haveFmt = true;
    } else if (id == "data") {
      // Samples are decoded as 16-bit whatever fmt declares, so callers must check format,
      // channels and bits themselves. An odd last byte is dropped.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(Get16(s, body + 2 * i));
      haveData = true;
    }
    // Chunks start on even offsets: a 5-byte body is followed by one pad byte that its size does
    // not count.
    at = body + size + (size & 1);
  }
  if (!haveFmt || !haveData) { error = "missing fmt or data chunk"; return false; }
  return true;
}

}  // namespace sfx
