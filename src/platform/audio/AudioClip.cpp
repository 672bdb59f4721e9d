#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/storage/Assets.h"

namespace eng {
namespace {

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t U64(const uint8_t* p) { return U32(p) | (uint64_t(U32(p + 4)) << 32); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr uint32_t kMaxSampleRate = 384000;

std::string StemOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem;
}

// Channel counts and rates the devices can convert from, whatever the file format.
bool PlayableLayout(unsigned channels, uint32_t rate, std::string& error) {
  if (channels < 1 || channels > kMaxChannels) {
    error = "unsupported channel count " + std::to_string(channels);
    return false;
  }
  if (rate < 1 || rate > kMaxSampleRate) {
    error = "unsupported sample rate " + std::to_string(rate);
    return false;
  }
  return true;
}

bool IsOgg(const std::vector<uint8_t>& bytes) { return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0; }

struct ClipCache {
  std::mutex mu;
  std::map<std::string, AudioClipPtr> clips;  // by resolved file path (or the name if missing)
  // Clips handed out silent because their file was still on its way, by asset name.
  std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> arriving;
};
// Never destroyed: clips may still be referenced by statics torn down after this file's.
ClipCache& Cache() {
  static ClipCache* c = new ClipCache;
  return *c;
}


struct WavLayout {
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t dataOffset = 0, dataSize = 0;
};

// The layout of a WAV file from its first `n` bytes; `fileSize` is the whole file's (more than
// `n` when only its start was read: the samples need not be there to know where they are).
bool ParseWav(const uint8_t* b, size_t n, size_t fileSize, WavLayout& w, std::string& error) {
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  bool haveFormat = false, haveData = false;
  uint16_t format = 0;
  // Chunks are word-aligned: an odd-sized chunk is followed by one pad byte.
  for (size_t pos = 12; pos + 8 <= n;) {
    const uint8_t* c = b + pos;
    const size_t size = U32(c + 4);
    const size_t body = pos + 8;
    if (size > fileSize - body) {
      error = "the '" + std::string(reinterpret_cast<const char*>(c), 4) + "' chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(c, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > n) {
        error = "the format chunk is too short";
        return false;
      }
      format = U16(b + body);
      w.channels = U16(b + body + 2);
      w.rate = U32(b + body + 4);
      w.bits = U16(b + body + 14);
      if (format == kFormatExtensible && size >= 40 && body + 26 <= n) format = U16(b + body + 24);  // sub-format GUID
      haveFormat = true;
    } else if (std::memcmp(c, "data", 4) == 0) {
      w.dataOffset = body;
      w.dataSize = size;
      haveData = true;
    }
    pos = body + size + (size & 1);
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  if (format != kFormatPcm) {
    error = "unsupported encoding (format tag " + std::to_string(format) + "); only PCM is played";
    return false;
  }
  if (w.bits != 8 && w.bits != 16) {
    error = "unsupported sample size of " + std::to_string(w.bits) + " bits; only 8 and 16 are played";
    return false;
  }
  if (!PlayableLayout(w.channels, w.rate, error)) return false;
  if (!haveData) {
    error = "no data chunk";
    return false;
  }
  return true;
}

// Its length in sample frames (a partial last frame is dropped).
size_t FramesOf(const WavLayout& w) { return w.dataSize / (size_t(w.channels) * (w.bits / 8)); }

// Up to `max` bytes from the start of the file, and the whole file's size.
bool ReadStart(const std::string& path, size_t max, std::vector<uint8_t>& bytes, size_t& fileSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0) return false;
  in.seekg(0);
  fileSize = static_cast<size_t>(end);
  bytes.resize(std::min(fileSize, max));
  return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
}

}  // namespace

bool DecodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error) {
  WavLayout w;
  if (!ParseWav(bytes.data(), bytes.size(), bytes.size(), w, error)) return false;
  const uint8_t* data = bytes.data() + w.dataOffset;
  const size_t count = FramesOf(w) * w.channels;
  out.sampleRate = static_cast<int>(w.rate);
  out.channels = w.channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i)
    out.samples[i] = w.bits == 16 ? static_cast<int16_t>(U16(data + 2 * i))
                                  : static_cast<int16_t>((int(data[i]) - 128) * 256);
  return true;
}

bool ReadOggVorbisInfo(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error) {
  constexpr size_t kPageHeader = 27;
  constexpr uint64_t kNoGranule = ~uint64_t(0);  // a page on which no packet ends
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < kPageHeader || std::memcmp(b, "OggS", 4) != 0) {
    error = "not an Ogg file (no OggS page)";
    return false;
  }
  uint32_t serial = 0;
  uint64_t lastGranule = 0;
  bool haveInfo = false, cutShort = false;
  for (size_t pos = 0; pos < n;) {
    const uint8_t* p = b + pos;
    if (n - pos < kPageHeader || std::memcmp(p, "OggS", 4) != 0 || n - pos < kPageHeader + p[26]) {
      cutShort = true;
      break;
    }
    size_t body = 0;
    for (int i = 0; i < p[26]; ++i) body += p[kPageHeader + i];
    const size_t start = pos + kPageHeader + p[26];
    if (body > n - start) {
      cutShort = true;
      break;
    }
    const uint8_t* packet = b + start;
    if (!haveInfo) {
      // The first page holds the identification header and nothing else.
      if (body < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
        error = "an Ogg file, but not Vorbis audio";
        return false;
      }
      const int channels = packet[11];
      const uint32_t rate = U32(packet + 12);
      if (!PlayableLayout(channels, rate, error)) return false;
      out.channels = channels;
      out.sampleRate = static_cast<int>(rate);
      serial = U32(p + 14);
      haveInfo = true;
    } else if (U32(p + 14) == serial) {
      const uint64_t granule = U64(p + 6);
      if (granule != kNoGranule) lastGranule = granule;
    }
    pos = start + body;
  }
  if (lastGranule == 0) {
    error = cutShort ? "the file is cut short before its audio" : "the file holds no audio";
    return false;
  }
  if (cutShort) Log::Info("an Ogg file ends in the middle of a page; it plays up to there");
  // A granule position is the number of sample frames decoded by the end of its page.
  out.streamFrames = static_cast<int64_t>(std::min<uint64_t>(lastGranule, uint64_t(INT64_MAX)));
  return true;
}

namespace {

// Reads the file found for `path` into `clip` (whose name is set), or leaves it silent with one
// error line.
void LoadFound(const std::string& path, const std::string& full, AudioClip& clip) {
  // The start of the file says what it is: a long WAV file (the music) is never read whole,
  // and a file that fits in its start is not read twice.
  constexpr size_t kStartBytes = 64 * 1024;  // the format and the start of the data are in it
  std::vector<uint8_t> bytes;
  size_t fileSize = 0;
  std::string error, notWav;
  WavLayout w;
  const bool started = ReadStart(full, kStartBytes, bytes, fileSize);
  if (started && ParseWav(bytes.data(), bytes.size(), fileSize, w, notWav) &&
      static_cast<double>(FramesOf(w)) / w.rate > kStreamLongerThan) {
    // Music: played from the file as it goes, never held decoded.
    clip.sampleRate = static_cast<int>(w.rate);
    clip.channels = w.channels;
    clip.streamFrames = static_cast<int64_t>(FramesOf(w));
    clip.streamPath = full;
  } else if ((!started || bytes.size() != fileSize) && !Assets().Read(path, bytes, error)) {
    Log::Error("sound '" + path + "' could not be read: " + error + "; it stays silent");
  } else if (IsOgg(bytes)) {
    if (ReadOggVorbisInfo(bytes, clip, error)) {
      clip.streamPath = full;
    } else {
      Log::Error("sound '" + path + "' is not playable: " + error + "; it stays silent");
      clip.streamFrames = 0;
    }
  } else if (!DecodeWav(bytes, clip, error)) {
    // A file named as Ogg music is not reported as a bad WAV file.
    if (full.size() > 4 && full.compare(full.size() - 4, 4, ".ogg") == 0) error = "not an Ogg file (no OggS page)";
    Log::Error("sound '" + path + "' is not playable: " + error + "; it stays silent");
    clip.samples.clear();
  }
}

}  // namespace

AudioClipPtr LoadAudioClip(const std::string& path) {
  ClipCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mu);
  auto& cache = c.clips;
  std::string full;
  const bool found = Assets().Find(path, full);
  const std::string key = found ? full : path;
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  auto clip = std::make_shared<AudioClip>();
  clip->name = StemOf(path);
  if (found) {
    LoadFound(path, full, *clip);
  } else if (Assets().Arriving(path)) {
    c.arriving.emplace_back(path, clip);  // silent until its file is there
  } else {
    std::string error;
    std::vector<uint8_t> none;
    Assets().Read(path, none, error);
    Log::Error("sound '" + path + "' could not be read: " + error + "; it stays silent");
  }
  cache[key] = clip;
  return clip;
}

std::vector<AudioClipPtr> LoadArrivedAudioClips() {
  ClipCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mu);
  std::vector<AudioClipPtr> arrived;
  std::erase_if(c.arriving, [&](auto& entry) {
    auto& [path, clip] = entry;
    std::string full;
    if (!Assets().Find(path, full)) {
      if (Assets().Arriving(path)) return false;  // still on its way
      Log::Error("sound '" + path + "' never arrived; it stays silent");
      return true;
    }
    // The same object: every source and template that holds the clip plays it from now on.
    AudioClip loaded;
    loaded.name = clip->name;
    LoadFound(path, full, loaded);
    *clip = std::move(loaded);
    c.clips[full] = clip;
    arrived.push_back(clip);
    return true;
  });
  return arrived;
}

std::vector<AudioClipPtr> LoadedAudioClips() {
  ClipCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mu);
  std::vector<AudioClipPtr> out;
  for (const auto& entry : c.clips) {
    const AudioClipPtr& clip = entry.second;
    if (std::none_of(c.arriving.begin(), c.arriving.end(), [&](const auto& a) { return a.second == clip; }))
      out.push_back(clip);
  }
  return out;
}

void ClearAudioClipCache() {
  ClipCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mu);
  c.clips.clear();
  c.arriving.clear();
}

}  // namespace eng
