// Audio costs that run every frame or at scene load: advancing many voices, decoding the
// longest packaged track.
#include <benchmark/benchmark.h>

#include "platform/audio/SilentAudioDevice.h"
#include "platform/storage/Assets.h"

namespace {

// A busy board: music plus dozens of overlapping pops.
void BM_SilentDeviceUpdate(benchmark::State& state) {
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = "pop";
  clip->samples.assign(44100 * 60, 0);
  eng::SilentAudioDevice d;
  for (int i = 0; i < state.range(0); ++i) d.Play(clip, 1, true, static_cast<float>(i) * 0.1f);
  for (auto _ : state) d.Update(1.0f / 60);
  benchmark::DoNotOptimize(d.Voices().size());
}
BENCHMARK(BM_SilentDeviceUpdate)->Arg(8)->Arg(64);

void BM_DecodeMusicTrack(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!eng::Assets().Read("sounds/music_game", bytes, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    eng::AudioClip clip;
    eng::DecodeWav(bytes, clip, error);
    benchmark::DoNotOptimize(clip.samples.data());
  }
}
BENCHMARK(BM_DecodeMusicTrack)->Unit(benchmark::kMillisecond);

}  // namespace
