/*
 * Finds a noise seed and strength in the bytes of a PNG file and adds the matching pseudo-random
 * noise to the decoded image. FindDitherNote supplies the note, and a Ditherer built from it
 * carries the generator's state from one Rows call to the next. Bands taken in order therefore
 * give the same pixels as ApplyDither's single pass.
 */
#include "platform/image/Dither.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The art tool's generator (xorshift64*), so that the same seed gives the same noise.
class NoiseSource {
 public:
  explicit NoiseSource(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  uint64_t State() const { return state_; }
  double Uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The top 53 bits over 2^53 give a double in [0, 1).
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
  }

 private:
  uint64_t state_;
};

// std::lround clamped to 0..255, without the library call (a backdrop has a million pixels):
// below zero is 0 either way, and above it the whole part and the fraction are exact.
uint8_t RoundToByte(double v) {
  // The negated test also sends NaN to 0, before the integer cast.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  const int whole = static_cast<int>(v);
  return static_cast<uint8_t>(whole + (v - whole >= 0.5 ? 1 : 0));
}

}  // namespace

std::optional<DitherNote> FindDitherNote(const uint8_t* data, size_t size) {
  if (!data || size < 8) return std::nullopt;
  for (size_t pos = 8; size - pos >= 12;) {
    const uint32_t length = BigEndian32(data + pos);
    // The loop condition keeps this subtraction from wrapping.
    if (length > size - pos - 12) return std::nullopt;
    const uint8_t* body = data + pos + 8;
    if (std::memcmp(data + pos + 4, "diTH", 4) == 0 && length == 12) {
      DitherNote note;
      note.seed = (uint64_t{BigEndian32(body)} << 32) | BigEndian32(body + 4);
      note.amount = BigEndian32(body + 8) / 1000.0;
      return note;
    }
    // A note is found only ahead of the image data.
    if (std::memcmp(data + pos + 4, "IDAT", 4) == 0 || std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
    pos += 12 + length;
  }
  return std::nullopt;
}

Ditherer::Ditherer(const DitherNote& note) : state_(note.seed ? note.seed : 0x9E3779B97F4A7C15ull), amount_(note.amount) {}

void Ditherer::Rows(Image& image, int from, int to) {
  NoiseSource noise(state_);
  from = std::clamp(from, 0, image.height());
  to = std::clamp(to, from, image.height());
  uint8_t* px = image.data() + static_cast<size_t>(from) * static_cast<size_t>(image.width()) * 4;
  for (size_t i = 0, n = static_cast<size_t>(image.width()) * static_cast<size_t>(to - from); i < n; ++i, px += 4) {
    // Skipped pixels draw no numbers, so alpha must be final before this runs.
    if (px[3] != 255) continue;
    // Draws of 0.75 and 0.75 at amount 1.5 give 0.75, turning 100 into 101.
    const double offset = (noise.Uniform() + noise.Uniform() - 1.0) * amount_;  // triangular
    for (int c = 0; c < 3; ++c) px[c] = RoundToByte(px[c] + offset);
  }
  state_ = noise.State();
}

void ApplyDither(Image& image, const DitherNote& note) { Ditherer(note).Rows(image, 0, image.height()); }

}  // namespace eng
