#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/sdl/MusicDecoder.h"

namespace eng {
namespace {

constexpr int kFrequency = 44100;
// Every sound of the game is mono: the mixer works in mono (SDL widens its output for a stereo
// card, or the card takes it as it is), so a decoded music loop is 2.8 MB, not twice that, and
// the mixing thread has half the samples to add.
constexpr int kChannels = 1;
// 46 ms a buffer: the mixing thread wakes half as often as at 1024 (a third less of its CPU,
// measured) and a sound still starts within three frames of its cause.
constexpr int kChunkFrames = 2048;
constexpr int kFirstMixChannels = 32;
constexpr int kMaxMixChannels = 256;

// SDL_mixer has no position query per channel, so each voice keeps its own clock: the real
// time given to Update while it is not paused.
//
// A streamed clip is music. On the desktop an Ogg loop is decoded into memory once, when it
// starts, off the main thread; its voice keeps its clock meanwhile and plays from the decoded
// copy, at the place the clock has reached, as soon as it is there (within a few frames). One
// loop is kept decoded at a time. Where there is no decoder (the browser) and for a long WAV
// file, the clip plays through SDL_mixer's music stream, read from the file as it goes; only
// when that one stream is taken does a second one fall back to a channel with the whole file
// loaded.
class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice(bool dummy, bool ownsSubsystem) : dummy_(dummy), ownsSubsystem_(ownsSubsystem) {
    Mix_QuerySpec(&freq_, &format_, &outChannels_);
    frameBytes_ = (SDL_AUDIO_BITSIZE(format_) / 8) * outChannels_;
    owners_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstMixChannels)), 0);
  }
  ~SdlAudioDevice() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    voices_.clear();
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    for (auto& [clip, m] : musics_) Mix_FreeMusic(m.music);
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void Stop(VoiceId v) override {
    auto it = std::find_if(voices_.begin(), voices_.end(), [v](const Voice& x) { return x.id == v; });
    if (it == voices_.end()) return;
    End(*it);
    voices_.erase(it);
  }
  void Pause(VoiceId v) override {
    if (Voice* x = Find(v); x && !x->paused) {
      x->paused = true;
      if (x->music) Mix_PauseMusic();
      if (x->channel >= 0) Mix_Pause(x->channel);
    }
  }
  void Resume(VoiceId v) override {
    if (Voice* x = Find(v); x && x->paused) {
      x->paused = false;
      if (x->music) Mix_ResumeMusic();
      if (x->channel >= 0) Mix_Resume(x->channel);
    }
  }
  void SetVolume(VoiceId v, float volume) override {
    if (Voice* x = Find(v)) {
      x->volume = std::clamp(volume, 0.0f, 1.0f);
      if (x->music) Mix_VolumeMusic(MixVolume(x->volume));
      if (x->channel >= 0) Mix_Volume(x->channel, MixVolume(x->volume));
    }
  }
  VoiceState State(VoiceId v) const override {
    const Voice* x = Find(v);
    if (!x) return VoiceState::None;
    return x->paused ? VoiceState::Paused : VoiceState::Playing;
  }
  float Position(VoiceId v) const override {
    const Voice* x = Find(v);
    return x ? static_cast<float>(x->position) : 0.0f;
  }
  float Volume(VoiceId v) const override {
    const Voice* x = Find(v);
    return x ? x->volume : 0.0f;
  }
  void StopAll() override {
    for (auto& x : voices_) End(x);
    voices_.clear();
  }
  void Update(float dt) override {
    if (!(dt > 0)) dt = 0;
    CollectDecoded();
    std::erase_if(voices_, [&](Voice& x) {
      if (x.fresh) {
        x.fresh = false;
      } else if (!x.paused) {
        x.position += dt;
      }
      const double len = x.clip->length();
      if (x.loop && len > 0 && x.position >= len) x.position = std::fmod(x.position, len);
      if (!x.loop && x.position > len) x.position = len;
      if (x.paused || x.awaitingDecode) return false;
      if (x.music) {
        if (Mix_PlayingMusic()) return false;
        End(x);
        return true;
      }
      if (x.channel < 0) {  // nothing to mix (an empty clip): ends at once unless it loops
        if (x.loop) return false;
        End(x);
        return true;
      }
      if (Mix_Playing(x.channel)) return false;
      if (x.restartLoop) {  // the tail after a mid-clip start is done: loop the whole clip
        x.restartLoop = false;
        FreeTail(x);
        Mix_Volume(x.channel, MixVolume(x.volume));
        if (Mix_PlayChannel(x.channel, chunks_[x.clip.get()].chunk, -1) >= 0) return false;
      }
      End(x);
      return true;
    });
  }
  std::vector<VoiceInfo> Voices() const override {
    std::vector<VoiceInfo> out;
    for (auto& x : voices_)
      out.push_back(VoiceInfo{x.id, x.clip->name, x.volume, static_cast<float>(x.position), x.loop, x.paused});
    return out;
  }
  const char* name() const override { return dummy_ ? "sdl (dummy driver)" : "sdl"; }

  // An effect whose file SDL_mixer would decode whole on its first play (a short Ogg clip)
  // is decoded here a share at a time instead, and kept as its chunk.
  bool DecodeAhead(const AudioClipPtr& clip, double seconds) override {
    if (!clip || !clip->streamed() || clip->streamsAsItPlays() || DecodesInMemory(*clip) || chunks_.count(clip.get()))
      return true;
    auto it = ahead_.find(clip.get());
    if (it == ahead_.end()) {
      std::vector<uint8_t> bytes;
      std::string error;
      std::unique_ptr<OggInPieces> pieces;
      if (files::ReadAllBytes(clip->streamPath, bytes, error)) pieces = OggInPieces::Open(std::move(bytes));
      if (!pieces) return true;  // its first play loads it, and says what is wrong with it
      ahead_.emplace(clip.get(), Ahead{clip, std::move(pieces)});
      return false;  // opening it was this share's work (the decoder's set-up is not small)
    }
    if (!it->second.pieces->Decode(seconds)) return false;
    DecodedMusic decoded = it->second.pieces->Take();
    ahead_.erase(it);
    if (decoded.error.empty()) MakeChunk(clip, std::move(decoded.samples), decoded.rate, decoded.channels);
    return true;
  }

 protected:
  VoiceId StartVoice(const AudioClipPtr& clip, float volume, bool loop, float startAt) override {
    Voice x{};
    x.id = next_++;
    if (next_ == 0) next_ = 1;
    x.clip = clip;
    x.volume = volume;
    x.loop = loop;
    const double len = clip->length();
    x.position = startAt < len ? startAt : (loop && len > 0 ? std::fmod(startAt, len) : len);
    if (DecodesInMemory(*clip) && !chunks_.count(clip.get())) {
      StartDecoding(clip);
      x.awaitingDecode = true;
      voices_.push_back(std::move(x));
      return voices_.back().id;
    }
    if (clip->streamsAsItPlays() && !DecodesInMemory(*clip) && musicVoice_ == 0 && StartMusic(x)) {
      voices_.push_back(std::move(x));
      return voices_.back().id;
    }
    PlayOnChannel(x, ChunkFor(clip));
    voices_.push_back(std::move(x));
    return voices_.back().id;
  }

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    bool paused = false;
    bool fresh = true;
    bool restartLoop = false;
    bool music = false;  // on SDL_mixer's music stream
    bool awaitingDecode = false;  // its clip is being decoded; it starts when that is done
    double position = 0;
    int channel = -1;
    Mix_Chunk* tail = nullptr;  // a view into the clip's chunk when starting mid-clip
  };
  struct Chunk {
    AudioClipPtr clip;          // keeps the key alive
    std::vector<int16_t> data;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };

  static int MixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

  Voice* Find(VoiceId v) {
    for (auto& x : voices_)
      if (x.id == v) return &x;
    return nullptr;
  }
  const Voice* Find(VoiceId v) const {
    for (auto& x : voices_)
      if (x.id == v) return &x;
    return nullptr;
  }
  void FreeTail(Voice& x) {
    if (x.tail) Mix_FreeChunk(x.tail);
    x.tail = nullptr;
  }
  void End(Voice& x) {
    if (x.music) {
      Mix_HaltMusic();
      x.music = false;
      musicVoice_ = 0;
    }
    if (x.channel >= 0) {
      Mix_HaltChannel(x.channel);
      owners_[static_cast<size_t>(x.channel)] = 0;
      x.channel = -1;
    }
    FreeTail(x);
  }

  int FreeChannel() {
    for (size_t i = 0; i < owners_.size(); ++i)
      if (owners_[i] == 0 && !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (owners_.size() >= static_cast<size_t>(kMaxMixChannels)) return -1;
    const size_t first = owners_.size();
    owners_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(first * 2))), 0);
    return owners_.size() > first ? static_cast<int>(first) : -1;
  }

  // Starts the voice's clip on a free channel at the voice's position.
  void PlayOnChannel(Voice& x, Mix_Chunk* full) {
    const int ch = full ? FreeChannel() : -1;
    if (full && ch < 0) Log::Error("no free sound channel for '" + x.clip->name + "'");
    if (full && ch >= 0) {
      Mix_Chunk* play = full;
      const Uint32 offset =
          static_cast<Uint32>(std::llround(x.position * freq_)) * static_cast<Uint32>(frameBytes_);
      if (offset > 0 && offset < full->alen) {
        x.tail = Mix_QuickLoad_RAW(full->abuf + offset, full->alen - offset);
        if (x.tail) play = x.tail;
      }
      Mix_Volume(ch, MixVolume(x.volume));
      const int loops = x.loop && !x.tail ? -1 : 0;
      if (Mix_PlayChannel(ch, play, loops) >= 0) {
        x.channel = ch;
        x.restartLoop = x.loop && x.tail;
        owners_[static_cast<size_t>(ch)] = x.id;
      } else {
        Log::Error(std::string("sound '") + x.clip->name + "' could not start: " + Mix_GetError());
        FreeTail(x);
      }
    }
    if (x.paused && x.channel >= 0) Mix_Pause(x.channel);
  }

  static bool DecodesInMemory(const AudioClip& clip) {
    const std::string& p = clip.streamPath;
    return clip.streamed() && CanDecodeMusic() && p.size() > 4 && p.compare(p.size() - 4, 4, ".ogg") == 0;
  }
  void StartDecoding(const AudioClipPtr& clip) {
    if (decoding_.count(clip.get())) return;
    decoding_.emplace(clip.get(), Decoding{clip, PendingMusic::Start(clip->streamPath)});
  }
  // Decodes that have finished become chunks, and the voices waiting for them start.
  void CollectDecoded() {
    for (auto it = decoding_.begin(); it != decoding_.end();) {
      if (!it->second.pending->Ready()) {
        ++it;
        continue;
      }
      const AudioClipPtr clip = it->second.clip;
      DecodedMusic music = it->second.pending->Take();
      it = decoding_.erase(it);
      Mix_Chunk* chunk = nullptr;
      if (!music.error.empty()) {
        Log::Error("music '" + clip->name + "' cannot be decoded: " + music.error + "; it stays silent");
      } else {
        ForgetOtherMusic(clip.get());
        chunk = MakeChunk(clip, std::move(music.samples), music.rate, music.channels);
      }
      for (Voice& x : voices_)
        if (x.awaitingDecode && x.clip == clip) {
          x.awaitingDecode = false;
          PlayOnChannel(x, chunk);
        }
    }
  }
  // One decoded loop at a time: the others' copies go once no voice plays them.
  void ForgetOtherMusic(const AudioClip* keep) {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      const AudioClip* c = it->first;
      const bool inUse = std::any_of(voices_.begin(), voices_.end(), [c](const Voice& x) { return x.clip.get() == c; });
      if (c != keep && DecodesInMemory(*c) && !inUse) {
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool StartMusic(Voice& x) {
    auto it = musics_.find(x.clip.get());
    if (it == musics_.end()) {
      Music m{x.clip, Mix_LoadMUS(x.clip->streamPath.c_str())};
      if (!m.music) {
        Log::Error("music '" + x.clip->name + "' cannot be opened: " + Mix_GetError());
        return false;
      }
      it = musics_.emplace(x.clip.get(), std::move(m)).first;
    }
    Mix_VolumeMusic(MixVolume(x.volume));
    if (Mix_PlayMusic(it->second.music, x.loop ? -1 : 0) != 0) {
      Log::Error("music '" + x.clip->name + "' could not start: " + Mix_GetError());
      return false;
    }
    if (x.position > 0) Mix_SetMusicPosition(x.position);
    x.music = true;
    musicVoice_ = x.id;
    return true;
  }

  // The clip's samples converted once to the mixer's rate, format and channel count.
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip) {
    if (clip->empty()) return nullptr;
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    // The music stream is taken, or a short Ogg clip (an effect) not decoded ahead: SDL_mixer
    // loads the whole file, in the device's format.
    if (clip->streamed()) {
      ahead_.erase(clip.get());
      Chunk c;
      c.clip = clip;
      c.chunk = Mix_LoadWAV(clip->streamPath.c_str());
      if (!c.chunk) {
        Log::Error("sound '" + clip->name + "' cannot be loaded: " + Mix_GetError());
        return nullptr;
      }
      return chunks_.emplace(clip.get(), std::move(c)).first->second.chunk;
    }
    return MakeChunk(clip, clip->samples, clip->sampleRate, clip->channels);
  }

  // Samples converted once to the mixer's rate, format and channel count, kept as the clip's chunk.
  // A decoded loop already in the mixer's format is kept as it is, not copied.
  Mix_Chunk* MakeChunk(const AudioClipPtr& clip, std::vector<int16_t> samples, int rate, int channels) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, format_,
                          static_cast<Uint8>(outChannels_), freq_) < 0) {
      Log::Error("sound '" + clip->name + "' cannot be converted for the device: " + SDL_GetError());
      return nullptr;
    }
    Chunk c;
    c.clip = clip;
    const size_t bytes = samples.size() * sizeof(int16_t);
    c.data = std::move(samples);
    if (cvt.needed) {
      c.data.resize((bytes * static_cast<size_t>(std::max(1, cvt.len_mult)) + 1) / sizeof(int16_t));
      cvt.buf = reinterpret_cast<Uint8*>(c.data.data());
      cvt.len = static_cast<int>(bytes);
      if (SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("sound '" + clip->name + "' cannot be converted for the device: " + SDL_GetError());
        return nullptr;
      }
      c.data.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
      c.data.shrink_to_fit();
    }
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.data.data()),
                                static_cast<Uint32>(c.data.size() * sizeof(int16_t)));
    if (!c.chunk) {
      Log::Error("sound '" + clip->name + "' cannot be loaded: " + Mix_GetError());
      return nullptr;
    }
    Mix_Chunk* out = c.chunk;
    chunks_.emplace(clip.get(), std::move(c));  // the vector's buffer does not move
    return out;
  }

  bool dummy_;
  bool ownsSubsystem_;
  int freq_ = kFrequency;
  Uint16 format_ = AUDIO_S16SYS;
  int outChannels_ = kChannels;
  int frameBytes_ = 4;
  std::vector<Voice> voices_;
  std::vector<VoiceId> owners_;  // per mixer channel, the voice on it (0: free)
  std::map<const AudioClip*, Chunk> chunks_;
  struct Music {
    AudioClipPtr clip;  // keeps the key alive
    Mix_Music* music = nullptr;
  };
  std::map<const AudioClip*, Music> musics_;
  VoiceId musicVoice_ = 0;  // the voice on the music stream
  struct Decoding {
    AudioClipPtr clip;  // keeps the key alive
    std::unique_ptr<PendingMusic> pending;
  };
  struct Ahead {
    AudioClipPtr clip;  // keeps the key alive
    std::unique_ptr<OggInPieces> pieces;
  };
  std::map<const AudioClip*, Ahead> ahead_;  // effects being decoded ahead of their first play
  std::map<const AudioClip*, Decoding> decoding_;  // declared last: waited for first when the device goes
  VoiceId next_ = 1;
};

bool OpenMixer() { return Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames) == 0; }

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string& error) {
  bool owns = false;
  bool opened = false;
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    owns = true;
    opened = OpenMixer();
    if (!opened) why = Mix_GetError();
  } else {
    why = SDL_GetError();
  }
  bool dummy = false;
  if (!opened) {
    // No sound card (or no driver for it): SDL's dummy driver mixes in real time into
    // nothing, so the game runs the same, silently.
    if (owns) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    owns = false;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("cannot start sound, even silently: ") + SDL_GetError();
      return nullptr;
    }
    owns = true;
    if (!OpenMixer()) {
      error = std::string("cannot open the mixer, even silently: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    dummy = true;
    Log::Info("no sound device could be opened (" + why + "); sound is off (dummy audio driver)");
  }
  // The dummy driver may also have been chosen up front (tests, SDL_AUDIODRIVER=dummy).
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && SDL_strcmp(driver, "dummy") == 0) dummy = true;
  return std::make_unique<SdlAudioDevice>(dummy, owns);
}

}  // namespace eng
