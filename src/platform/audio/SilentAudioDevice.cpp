/*
 * Keeps time for voices that make no sound, and holds the device-independent AudioDevice::Play
 * that checks its input before handing over to StartVoice. Voices sit in a list in starting order,
 * and the calls that take an id look it up there and do nothing, or report none, when it is gone.
 * Update moves the positions first and then removes or wraps the voices that reached their end.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace eng {

VoiceId AudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop, float startAt) {
  if (!clip) return 0;
  played_.push_back(clip->name);
  return StartVoice(clip, std::clamp(volume, 0.0f, 1.0f), loop, std::max(0.0f, startAt));
}

VoiceId SilentAudioDevice::StartVoice(const AudioClipPtr& clip, float volume, bool loop, float startAt) {
  const VoiceId id = next_++;
  // The counter skips 0 when it wraps around, since 0 means no voice.
  if (next_ == 0) next_ = 1;
  const double len = clip->length();
  double pos = startAt;
  // Starting 12 seconds into a 5 second clip puts a looping voice at 2. A voice that does not loop
  // is put at the end, 5, and the next Update removes it.
  if (pos >= len) pos = loop && len > 0 ? std::fmod(pos, len) : len;
  voices_.push_back(Voice{id, clip, volume, loop, false, true, pos});
  return id;
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId v) {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}
const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId v) const {
  for (auto& x : voices_)
    if (x.id == v) return &x;
  return nullptr;
}

void SilentAudioDevice::Stop(VoiceId v) {
  std::erase_if(voices_, [v](const Voice& x) { return x.id == v; });
}
void SilentAudioDevice::Pause(VoiceId v) {
  if (Voice* x = Find(v)) x->paused = true;
}
void SilentAudioDevice::Resume(VoiceId v) {
  if (Voice* x = Find(v)) x->paused = false;
}
void SilentAudioDevice::SetVolume(VoiceId v, float volume) {
  if (Voice* x = Find(v)) x->volume = std::clamp(volume, 0.0f, 1.0f);
}
VoiceState SilentAudioDevice::State(VoiceId v) const {
  const Voice* x = Find(v);
  if (!x) return VoiceState::None;
  return x->paused ? VoiceState::Paused : VoiceState::Playing;
}
float SilentAudioDevice::Position(VoiceId v) const {
  const Voice* x = Find(v);
  return x ? static_cast<float>(x->position) : 0.0f;
}
float SilentAudioDevice::Volume(VoiceId v) const {
  const Voice* x = Find(v);
  return x ? x->volume : 0.0f;
}
void SilentAudioDevice::StopAll() { voices_.clear(); }

void SilentAudioDevice::Update(float dt) {
  if (!(dt > 0)) dt = 0;  // also catches NaN
  for (auto& x : voices_) {
    // A fresh voice does not move, but it still goes through the end check below.
    if (x.fresh) {
      x.fresh = false;
      continue;
    }
    if (x.paused) continue;
    x.position += dt;
  }
  // A voice that reaches its end this step is over; a looping one wraps. An empty clip
  // that loops stays at 0 (it plays silence until stopped).
  std::erase_if(voices_, [](Voice& x) {
    const double len = x.clip->length();
    if (x.position < len) return false;
    if (!x.loop) return true;
    // The overshoot is kept so loops stay in time: 5.2 in a 5 second clip becomes 0.2.
    x.position = len > 0 ? std::fmod(x.position, len) : 0.0;
    return false;
  });
}

std::vector<VoiceInfo> SilentAudioDevice::Voices() const {
  std::vector<VoiceInfo> out;
  out.reserve(voices_.size());
  for (auto& x : voices_)
    out.push_back(VoiceInfo{x.id, x.clip->name, x.volume, static_cast<float>(x.position), x.loop, x.paused});
  return out;
}

}  // namespace eng
