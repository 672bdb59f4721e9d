#include "platform/sdl/MusicDecoder.h"

#if defined(BC_HAVE_VORBISFILE) || defined(__EMSCRIPTEN__)
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/storage/Files.h"
#endif
#if defined(BC_HAVE_VORBISFILE)
#include <future>
#include <system_error>
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif
#endif

namespace eng {

#if defined(BC_HAVE_VORBISFILE) || defined(__EMSCRIPTEN__)
namespace {
// An Ogg Vorbis stream in memory, decoded a read at a time: whole (a music loop, on its
// thread) or a share at a time (an effect, in the browser's idle moments).
class OggPieces : public OggInPieces {
 public:
  explicit OggPieces(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  ~OggPieces() override {
    if (open_) ov_clear(&vf_);
  }
  // False, with out_.error saying why, when the bytes are no stream that names its format.
  bool Open() {
    const ov_callbacks io{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(this, &vf_, nullptr, 0, io) != 0) {
      out_.error = "not an Ogg Vorbis file that can be opened";
      return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, -1);
    out_.rate = info ? static_cast<int>(info->rate) : 0;
    out_.channels = info ? info->channels : 0;
    if (out_.rate <= 0 || out_.channels <= 0) {
      out_.error = "it names no sample rate or channels";
      return false;
    }
    const ogg_int64_t frames = ov_pcm_total(&vf_, -1);
    if (frames > 0) out_.samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(out_.channels));
    return true;
  }
  bool Decode(double seconds) override {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (ReadMore())
      if (std::chrono::steady_clock::now() >= until) return false;
    return true;
  }
#if defined(BC_HAVE_VORBISFILE)
  void DecodeAll() {
    while (ReadMore()) {
    }
  }
#endif
  DecodedMusic Take() override { return std::move(out_); }

 private:
  // One read of samples; false once the stream has ended or failed.
  bool ReadMore() {
    if (done_) return false;
    constexpr int kBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 1 : 0;
    alignas(int16_t) char buffer[8192];
    int section = 0;
    const long got = ov_read(&vf_, buffer, sizeof buffer, kBigEndian, 2, 1, &section);
    if (got == OV_HOLE) return true;  // a gap in the stream: what follows still plays
    if (got <= 0) {
      if (got < 0 && out_.samples.empty()) out_.error = "its audio cannot be decoded";
      done_ = true;
      return false;
    }
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    out_.samples.insert(out_.samples.end(), samples, samples + got / 2);
    return true;
  }
  static size_t Read(void* to, size_t size, size_t count, void* self) {
    auto* me = static_cast<OggPieces*>(self);
    const size_t left = me->bytes_.size() - me->at_;
    const size_t n = size ? std::min(count, left / size) : 0;
    std::memcpy(to, me->bytes_.data() + me->at_, n * size);
    me->at_ += n * size;
    return n;
  }
  static int Seek(void* self, ogg_int64_t offset, int whence) {
    auto* me = static_cast<OggPieces*>(self);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(me->at_)
                                                                          : static_cast<ogg_int64_t>(me->bytes_.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(me->bytes_.size())) return -1;
    me->at_ = static_cast<size_t>(to);
    return 0;
  }
  static long Tell(void* self) { return static_cast<long>(static_cast<OggPieces*>(self)->at_); }

  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
  OggVorbis_File vf_{};
  bool open_ = false;
  bool done_ = false;
  DecodedMusic out_;
};
}  // namespace

std::unique_ptr<OggInPieces> OggInPieces::Open(std::vector<uint8_t> bytes) {
  auto pieces = std::make_unique<OggPieces>(std::move(bytes));
  if (!pieces->Open()) return nullptr;
  return pieces;
}
#else
std::unique_ptr<OggInPieces> OggInPieces::Open(std::vector<uint8_t>) { return nullptr; }
#endif

#if defined(BC_HAVE_VORBISFILE)
bool CanDecodeMusic() { return true; }

DecodedMusic DecodeOggFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!files::ReadAllBytes(path, bytes, error)) {
    DecodedMusic out;
    out.error = "not an Ogg Vorbis file that can be opened";
    return out;
  }
  OggPieces pieces(std::move(bytes));
  if (pieces.Open()) pieces.DecodeAll();
  return pieces.Take();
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
