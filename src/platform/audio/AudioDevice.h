#pragma once
// What plays sound: voices started from clips. The SDL_mixer device plays them; the silent
// device only keeps time, so headless runs and tests behave the same without a sound card.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

using VoiceId = uint32_t;  // 0 means none

enum class VoiceState { None, Playing, Paused };  // None: never started, stopped or ended

struct VoiceInfo {
  VoiceId id = 0;
  std::string clip;
  float volume = 1;
  float position = 0;  // seconds into the clip
  bool loop = false;
  bool paused = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Starts a voice at `startAt` seconds into the clip (looping voices go back to 0 at the end).
  // Records the clip's name in the history even when the clip is empty.
  VoiceId Play(const AudioClipPtr& clip, float volume, bool loop, float startAt = 0);

  virtual void Stop(VoiceId v) = 0;
  virtual void Pause(VoiceId v) = 0;
  virtual void Resume(VoiceId v) = 0;
  virtual void SetVolume(VoiceId v, float volume) = 0;  // 0..1, effective (listener applied)
  virtual VoiceState State(VoiceId v) const = 0;
  bool IsPlaying(VoiceId v) const { return State(v) == VoiceState::Playing; }
  virtual float Position(VoiceId v) const = 0;  // seconds; 0 for a voice that is gone
  virtual float Volume(VoiceId v) const = 0;
  virtual void StopAll() = 0;
  // Advances the voices by `dt` seconds of real time; ends non-looping voices at their end.
  virtual void Update(float dt) = 0;
  virtual std::vector<VoiceInfo> Voices() const = 0;  // live voices, oldest first
  virtual const char* name() const = 0;               // "silent", "sdl", "sdl (dummy driver)"

  // Readies `clip` to start at once on its first play (a device that decodes an effect when it
  // first plays does so now), spending about `seconds` on it; true once it is ready.
  virtual bool DecodeAhead(const AudioClipPtr& /*clip*/, double /*seconds*/) { return true; }

  // Clip names in the order they were started, since this device was made.
  const std::vector<std::string>& played() const { return played_; }

 protected:
  virtual VoiceId StartVoice(const AudioClipPtr& clip, float volume, bool loop, float startAt) = 0;

 private:
  std::vector<std::string> played_;
};

}  // namespace eng
