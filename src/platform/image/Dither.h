#pragma once
// The fine noise of the painted backdrops, carried as a note instead of as pixels. The art tool
// dithers its opaque gradients with seeded noise; noise is what compresses worst, so the browser
// package stores a backdrop as it was before the noise, with a `diTH` chunk holding the seed
// and strength (tools/pngpack/dither.py writes it and checks that the pixels come back exactly),
// and the decoder adds the same noise again.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/image/Image.h"

namespace eng {

struct DitherNote {
  uint64_t seed = 0;
  double amount = 0;  // the noise's reach in 8-bit steps
};

// The note in a PNG file's `diTH` chunk (8 bytes of seed, 4 of strength in thousandths, both
// big-endian), or none. A chunk of another size is no note. Reads only whole chunks in `data`.
std::optional<DitherNote> FindDitherNote(const uint8_t* data, size_t size);

// Adds the art tool's noise to every opaque pixel, row by row: the same triangular value on
// the three colour channels, rounded and clamped to 0-255.
void ApplyDither(Image& image, const DitherNote& note);

// The same noise added a band of rows at a time (the browser's first screen): the rows in
// order from the first, each once.
class Ditherer {
 public:
  explicit Ditherer(const DitherNote& note);
  void Rows(Image& image, int from, int to);

 private:
  uint64_t state_;
  double amount_;
};

}  // namespace eng
