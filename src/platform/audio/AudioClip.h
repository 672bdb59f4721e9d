#pragma once
// Sound data: 16-bit PCM samples decoded from the packaged WAV files, or, for the music, the
// file it plays from and its length (the desktop decodes an Ogg loop whole when it starts; the
// browser, and a long WAV file, stream from the file as it plays).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sound that plays longer than this (the music) is played from its file as it goes; shorter
// ones are held decoded.
constexpr float kStreamLongerThan = 10.0f;

struct AudioClip {
  std::string name;  // the file's stem: "btn" for "sounds/btn"
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved by channel; empty for a streamed clip
  std::string streamPath;        // the Ogg or WAV file a streamed clip plays from
  int64_t streamFrames = 0;      // its length in sample frames

  bool streamed() const { return !streamPath.empty(); }  // read from its file: Ogg, or long WAV
  // Long enough to be decoded as it plays; a short Ogg clip (an effect) is decoded whole.
  bool streamsAsItPlays() const { return streamed() && length() > kStreamLongerThan; }
  int64_t frames() const {
    if (samples.empty()) return streamFrames;
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
  float length() const {  // seconds
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate) : 0.0f;
  }
  bool empty() const { return samples.empty() && !streamed(); }
};

// Clips are immutable once loaded and shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// RIFF WAVE with PCM samples of 8 or 16 bits (8-bit is widened). Anything else is refused
// with a message saying what the file holds.
bool DecodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);

// The rate, channels and length of an Ogg Vorbis file (from its identification header and
// the granule position of its last page), without decoding audio. Anything that is not
// Ogg Vorbis is refused with a reason; a file cut short keeps the length of its whole pages.
bool ReadOggVorbisInfo(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);

// A packaged clip by asset name ("sounds/btn"), cached. WAV files of up to ten seconds are
// decoded; Ogg files and longer WAV files (the music) become streamed clips. Where a name has
// both, the WAV file is taken. A missing or broken file logs one
// error and gives an empty, silent clip with the name set: never null, never a crash.
// A name whose file the host brings later (AssetStore::Arriving) gives a silent clip that
// LoadArrivedAudioClips fills in place once the file is there.
AudioClipPtr LoadAudioClip(const std::string& path);
// Loads the clips whose files have arrived since they were handed out silent; returns them.
std::vector<AudioClipPtr> LoadArrivedAudioClips();
// Every clip loaded so far (not those still on their way).
std::vector<AudioClipPtr> LoadedAudioClips();
void ClearAudioClipCache();

}  // namespace eng
