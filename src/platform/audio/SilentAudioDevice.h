#pragma once
// A device that plays nothing but keeps every voice's position moving with the clock it is
// given, so what is playing (and when it ends) is the same as with a sound card.
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {

class SilentAudioDevice : public AudioDevice {
 public:
  void Stop(VoiceId v) override;
  void Pause(VoiceId v) override;
  void Resume(VoiceId v) override;
  void SetVolume(VoiceId v, float volume) override;
  VoiceState State(VoiceId v) const override;
  float Position(VoiceId v) const override;
  float Volume(VoiceId v) const override;
  void StopAll() override;
  void Update(float dt) override;
  std::vector<VoiceInfo> Voices() const override;
  const char* name() const override { return "silent"; }

 protected:
  VoiceId StartVoice(const AudioClipPtr& clip, float volume, bool loop, float startAt) override;

 private:
  struct Voice {
    VoiceId id;
    AudioClipPtr clip;
    float volume;
    bool loop;
    bool paused = false;
    bool fresh = true;  // started since the last Update: the frame it starts in does not count
    double position;
  };
  Voice* Find(VoiceId v);
  const Voice* Find(VoiceId v) const;
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace eng
