// PNG decoding: a level image (8 x 11, loaded at every level start) and a large
// sprite sheet.
#include <benchmark/benchmark.h>

#include "platform/image/Png.h"

namespace {

std::vector<uint8_t> EncodedPattern(int w, int h) {
  eng::Image image(w, h);
  // The casts keep the low 8 bits, so at x = 40 red is 280 - 256 = 24. Alpha is 0 where x + y
  // divides by 3 and 255 elsewhere, which mixes transparent and opaque pixels along every row.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.SetPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x ^ y),
                            static_cast<uint8_t>((x + y) % 3 ? 255 : 0)});
  std::vector<uint8_t> bytes;
  std::string error;
  eng::EncodePng(image, bytes, error);
  return bytes;
}

void DecodePng(benchmark::State& state) {
  // The input is encoded once, ahead of the loop, so only decoding is timed.
  std::vector<uint8_t> bytes = EncodedPattern(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  eng::Image image;
  std::string error;
  for (auto _ : state) {
    bool ok = eng::DecodePng(bytes, image, error);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(image.data());
  }
  // Throughput counts decoded pixels at 4 bytes each, not the compressed input: an 8 x 11 image
  // adds 352 bytes per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1) * 4);
}
BENCHMARK(DecodePng)->Args({8, 11})->Args({512, 512});

void EncodePng(benchmark::State& state) {
  eng::Image image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // A single flat colour repeats across the whole image and compresses very well, so these times
  // stand for easy content rather than for detailed art.
  image.Fill({10, 200, 30, 255});
  std::vector<uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    bool ok = eng::EncodePng(image, bytes, error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(EncodePng)->Args({8, 11})->Args({512, 512});

}  // namespace
