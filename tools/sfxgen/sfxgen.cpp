// Writes the game's music (Ogg Vorbis) and sound effects (WAV), and checks them.
//
//   sfxgen OUTDIR            render every sound into OUTDIR
//   sfxgen --check DIR       measure the sounds in DIR; exit 1 if one is off
//
// Every sound is synthesised from fixed seeds, so a run always writes the
// same files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "effects.h"
#include "music.h"
#include "ogg.h"
#include "wav.h"

namespace {

using sfx::Buffer;

struct Sound {
  const char* file;
  bool loop;
  double minSeconds, maxSeconds;
  std::function<Buffer()> make;
};

const std::vector<Sound>& Sounds() {
  static const std::vector<Sound> sounds = {
      {"music_menu.ogg", true, 30.0, 40.0, sfx::MenuMusic},
      {"music_game.ogg", true, 30.0, 40.0, sfx::GameMusic},
      {"btn.wav", false, 0.05, 0.12, sfx::ButtonSound},
      {"swoosh.wav", false, 0.25, 0.45, sfx::SwooshSound},
      {"shoot.wav", false, 0.15, 0.3, sfx::ShootSound},
      {"pop.wav", false, 0.08, 0.16, [] { return sfx::PopSound(1.0, 101); }},
      {"pop_2.wav", false, 0.08, 0.16, [] { return sfx::PopSound(1.12, 202); }},
      {"pop_3.wav", false, 0.08, 0.16, [] { return sfx::PopSound(0.89, 303); }},
      {"land.wav", false, 0.06, 0.12, sfx::LandSound},
      {"shift_down.wav", false, 0.4, 0.6, sfx::ShiftDownSound},
      {"win.wav", false, 1.5, 2.5, sfx::WinSound},
      {"game_over.wav", false, 1.5, 2.5, sfx::GameOverSound},
      {"error.wav", false, 0.2, 0.4, sfx::ErrorSound},
      {"combo.wav", false, 0.5, 0.9, sfx::ComboSound},
      {"ready.wav", false, 0.6, 1.0, sfx::ReadySound},
      {"bounce.wav", false, 0.04, 0.09, sfx::BounceSound},
      {"warning.wav", false, 0.2, 0.35, sfx::WarningSound},
      {"new_best.wav", false, 0.5, 0.9, sfx::NewBestSound},
      {"star.wav", false, 0.2, 0.4, sfx::StarSound},
  };
  return sounds;
}

// Vorbis quality for the music: about 64 kbit/s for these mono loops, where the
// synthesiser's bells and pads still sound clean.
constexpr float kMusicQuality = 0.2f;

bool IsOgg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0; }

double Db(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -999.0; }

int Generate(const std::string& dir) {
  int failures = 0;
  for (const Sound& s : Sounds()) {
    const std::string path = dir + "/" + s.file;
    std::string error = "write failed";
    const bool ok = IsOgg(s.file) ? sfx::WriteOgg(path, s.make(), kMusicQuality, error)
                                  : sfx::WriteWav(path, sfx::ToPcm16(s.make()));
    if (!ok) {
      std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", path.c_str(), error.c_str());
      ++failures;
    } else {
      std::printf("wrote %s\n", path.c_str());
    }
  }
  return failures ? 1 : 0;
}

// Listening by numbers: format, length, level, DC and, for the loops, the
// seam. A loop's jump from its last sample back to its first must be no
// bigger than the steps the music takes between neighbouring samples anyway.
int Check(const std::string& dir) {
  int failures = 0;
  std::printf("%-16s %7s %8s %8s %9s %6s %6s  %s\n", "file", "seconds", "peak dB", "rms dB", "dc", "first", "last", "seam / notes");
  for (const Sound& s : Sounds()) {
    const std::string path = dir + "/" + s.file;
    sfx::WavData w;
    std::string error;
    std::vector<std::string> problems;
    const bool ogg = IsOgg(s.file);
    if (ogg) {
      sfx::OggData o;
      if (sfx::ReadOgg(path, o, error)) {
        w.channels = o.channels;
        w.rate = o.rate;
        w.samples = std::move(o.samples);
      }
    }
    if (ogg ? !error.empty() : !sfx::ReadWav(path, w, error)) {
      std::printf("%-16s FAIL: %s\n", s.file, error.c_str());
      ++failures;
      continue;
    }
    if (ogg ? (w.channels != 1 || w.rate != sfx::kRate) : (w.format != 1 || w.channels != 1 || w.rate != sfx::kRate || w.bits != 16))
      problems.push_back(ogg ? "not mono Vorbis at 44100 Hz" : "not 16-bit mono PCM at 44100 Hz");
    const auto& x = w.samples;
    if (x.size() < 2) {
      std::printf("%-16s FAIL: too short\n", s.file);
      ++failures;
      continue;
    }
    const double seconds = static_cast<double>(x.size()) / w.rate;
    double peak = 0.0, sumSq = 0.0, sum = 0.0;
    std::size_t clipped = 0;
    for (std::int16_t v : x) {
      const double a = std::fabs(v / 32768.0);
      peak = std::max(peak, a);
      sumSq += a * a;
      sum += v / 32768.0;
      if (v >= 32767 || v <= -32767) ++clipped;
    }
    const double rms = std::sqrt(sumSq / static_cast<double>(x.size()));
    const double dc = sum / static_cast<double>(x.size());
    const int first = x.front(), last = x.back();

    if (seconds < s.minSeconds || seconds > s.maxSeconds) problems.push_back("length out of range");
    if (Db(peak) > -2.5 || Db(peak) < -3.5) problems.push_back("peak not near -3 dBFS");
    if (clipped) problems.push_back(std::to_string(clipped) + " clipped samples");
    if (std::fabs(dc) > 0.001) problems.push_back("DC offset");

    std::string seam;
    if (s.loop) {
      std::vector<int> steps(x.size() - 1);
      for (std::size_t i = 1; i < x.size(); ++i) steps[i - 1] = std::abs(x[i] - x[i - 1]);
      std::sort(steps.begin(), steps.end());
      const int median = steps[steps.size() / 2];
      const int p99 = steps[steps.size() * 99 / 100];
      const int jump = std::abs(last - first);
      char text[96];
      std::snprintf(text, sizeof text, "jump %d (median step %d, 99%% %d)", jump, median, p99);
      seam = text;
      if (jump > p99) problems.push_back("loop seam jumps");
    } else {
      // One-shots must start and end at silence: a step from zero is a click.
      if (std::abs(first) > 16 || std::abs(last) > 16) problems.push_back("does not start and end at silence");
    }
    std::printf("%-16s %7.3f %8.2f %8.2f %9.6f %6d %6d  %s\n", s.file, seconds, Db(peak), Db(rms), dc, first, last, seam.c_str());
    for (const auto& p : problems) std::printf("%-16s FAIL: %s\n", s.file, p.c_str());
    if (!problems.empty()) ++failures;
  }
  std::printf(failures ? "%d file(s) failed\n" : "all sounds pass\n", failures);
  return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(argv[2]);
  if (argc == 2 && argv[1][0] != '-') return Generate(argv[1]);
  std::fprintf(stderr, "usage: sfxgen OUTDIR | sfxgen --check DIR\n");
  return 2;
}
