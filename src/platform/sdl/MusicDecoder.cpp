#include "platform/sdl/MusicDecoder.h"

#if defined(BC_HAVE_VORBISFILE)
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <future>
#include <system_error>
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif
#endif

namespace eng {

#if defined(BC_HAVE_VORBISFILE)
bool CanDecodeMusic() { return true; }

DecodedMusic DecodeOggFile(const std::string& path) {
  DecodedMusic out;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    out.error = "not an Ogg Vorbis file that can be opened";
    return out;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  out.rate = info ? static_cast<int>(info->rate) : 0;
  out.channels = info ? info->channels : 0;
  const ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (frames > 0 && out.channels > 0) out.samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(out.channels));
  constexpr int kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;
  char buffer[16384];
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream: what follows still plays
    if (got <= 0) {
      if (got < 0 && out.samples.empty()) out.error = "its audio cannot be decoded";
      break;
    }
    const auto* s = reinterpret_cast<const int16_t*>(buffer);
    out.samples.insert(out.samples.end(), s, s + got / 2);
  }
  ov_clear(&vf);
  if (out.rate <= 0 || out.channels <= 0) out.error = "it names no sample rate or channels";
  return out;
}

namespace {
// On a busy machine the game's frames come first: the decode thread yields to the main one
// (on Linux a thread has a niceness of its own).
DecodedMusic DecodeBehindTheGame(const std::string& path) {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  return DecodeOggFile(path);
}

std::future<DecodedMusic> Launch(const std::string& path) {
  try {
    return std::async(std::launch::async, DecodeBehindTheGame, path);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, DecodeOggFile, path);  // no thread to be had: decoded when taken
  }
}

class AsyncMusic : public PendingMusic {
 public:
  explicit AsyncMusic(const std::string& path) : result_(Launch(path)) {}
  bool Ready() override { return result_.wait_for(std::chrono::seconds(0)) != std::future_status::timeout; }
  DecodedMusic Take() override { return result_.get(); }

 private:
  std::future<DecodedMusic> result_;  // its destructor waits for the thread
};
}  // namespace

std::unique_ptr<PendingMusic> PendingMusic::Start(const std::string& path) { return std::make_unique<AsyncMusic>(path); }
#else
bool CanDecodeMusic() { return false; }
DecodedMusic DecodeOggFile(const std::string&) {
  DecodedMusic out;
  out.error = "this build has no Ogg decoder";
  return out;
}
std::unique_ptr<PendingMusic> PendingMusic::Start(const std::string&) { return nullptr; }
#endif

}  // namespace eng
