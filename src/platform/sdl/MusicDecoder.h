#pragma once
// A whole Ogg Vorbis file decoded into memory: the desktop decodes a music loop once, when it
// starts, and plays it from memory (no decoder running while it plays, and the package ships
// the small Ogg files only). Safe to run off the main thread: it touches nothing shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct DecodedMusic {
  std::vector<int16_t> samples;  // interleaved by channel, in the machine's byte order
  int rate = 0;
  int channels = 0;
  std::string error;  // set when nothing could be decoded
};

// False in a build without the decoder (the browser's, which streams the file instead).
bool CanDecodeMusic();
DecodedMusic DecodeOggFile(const std::string& path);

// A decode running on a thread of its own, beside the game.
class PendingMusic {
 public:
  // Null in a build without the decoder.
  static std::unique_ptr<PendingMusic> Start(const std::string& path);
  virtual ~PendingMusic() = default;  // waits for the decode to end
  virtual bool Ready() = 0;
  virtual DecodedMusic Take() = 0;  // once Ready
};

// A short Ogg Vorbis file (an effect) decoded a share at a time, so that a host without threads
// (the browser) can ready its effects in idle moments instead of on their first play.
class OggInPieces {
 public:
  // Null where there is no decoder, or when `bytes` is no Ogg Vorbis stream.
  static std::unique_ptr<OggInPieces> Open(std::vector<uint8_t> bytes);
  virtual ~OggInPieces() = default;
  // Decodes for about `seconds`; true once the whole file is decoded (or what could be).
  virtual bool Decode(double seconds) = 0;
  virtual DecodedMusic Take() = 0;  // once Decode said true
};

}  // namespace eng
