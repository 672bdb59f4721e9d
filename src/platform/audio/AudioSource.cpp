/*
 * Plays a component's clip as one main voice plus overlapping one-shots, holding only voice ids
 * while the device keeps position and state. Play and PlayOneShot start voices and register the
 * source with Audio, whose step then calls Sync once a frame. Sync forgets ended voices and pushes
 * the current volume and pause to the rest, so field changes take effect there. A voice is held
 * while either the source's own pause or the listener's applies. Disabling or destroying the
 * source stops its voices and unregisters it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"

namespace eng {

AudioSource::~AudioSource() {
  // The engine may be going away: stop what is ours on the device that exists, make none.
  if (AudioDevice* d = Audio::existing()) {
    if (voice_) d->Stop(voice_);
    for (auto& o : oneShots_) d->Stop(o.id);
  }
  Audio::Unregister(this);
}

void AudioSource::Awake() { Audio::device(); }

void AudioSource::OnEnable() {
  Audio::Register(this);
  registered_ = true;
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  StopAll();
  paused_ = false;
  Audio::Unregister(this);
  registered_ = false;
}

float AudioSource::effectiveVolume() const {
  // Written as a negated comparison so that a NaN volume also gives 0. Otherwise volume 2 with the
  // listener at 0.5 is capped to 1 first and gives 0.5.
  if (mute || !(volume > 0)) return 0;
  const float v = std::min(volume, 1.0f);
  return ignoreListenerVolume ? v : v * AudioListener::volume();
}

bool AudioSource::heldByListener() const { return !ignoreListenerPause && AudioListener::pause(); }

void AudioSource::Play() {
  AudioDevice& d = Audio::device();
  if (voice_) d.Stop(voice_);
  // Cleared before the early return below, so a source without a clip or disabled does not keep
  // the id of a stopped voice.
  voice_ = 0;
  paused_ = false;
  // A disabled source would never be told to stop (its OnDisable has run): it stays quiet.
  if (!clip || !isActiveAndEnabled()) return;
  if (!registered_) {  // played before it was enabled (inside a build)
    Audio::Register(this);
    registered_ = true;
  }
  voice_ = d.Play(clip, effectiveVolume(), loop, 0);
  if (heldByListener()) d.Pause(voice_);
}

void AudioSource::StopAll() {
  AudioDevice* d = Audio::existing();
  if (d) {
    if (voice_) d->Stop(voice_);
    for (auto& o : oneShots_) d->Stop(o.id);
  }
  voice_ = 0;
  oneShots_.clear();
}

void AudioSource::Restart(AudioDevice& d, bool listenerPause) {
  // State and position are read before Stop, since a voice that is gone reports None and 0.
  const VoiceState state = d.State(voice_);
  const float at = d.Position(voice_);
  d.Stop(voice_);
  voice_ = state == VoiceState::None ? 0 : d.Play(clip, effectiveVolume(), loop, at);
  if (voice_) Sync(d, listenerPause);  // pauses it again if it was
}

void AudioSource::Stop() {
  StopAll();
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  Sync(Audio::device(), AudioListener::pause());
}

void AudioSource::UnPause() {
  paused_ = false;
  Sync(Audio::device(), AudioListener::pause());
}

bool AudioSource::isPlaying() const {
  AudioDevice* d = Audio::existing();
  // A voice held only by the listener's pause is in state Paused, not None, so it still counts as
  // playing.
  return d && voice_ && !paused_ && d->State(voice_) != VoiceState::None;
}

float AudioSource::time() const {
  AudioDevice* d = Audio::existing();
  return d && voice_ ? d->Position(voice_) : 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  AudioDevice& d = Audio::device();
  if (!registered_) {
    Audio::Register(this);
    registered_ = true;
  }
  const float scale = std::max(0.0f, volumeScale);
  const VoiceId id = d.Play(oneShot, effectiveVolume() * scale, false, 0);
  if (!id) return;
  // The scale is kept because Sync multiplies it by the source's volume again each time: scale 0.5
  // at volume 0.8 gives 0.4.
  oneShots_.push_back(OneShot{id, scale});
  if (paused_ || heldByListener()) d.Pause(id);
}

size_t AudioSource::oneShotCount() const {
  AudioDevice* d = Audio::existing();
  if (!d) return 0;
  return static_cast<size_t>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                           [d](const OneShot& o) { return d->State(o.id) != VoiceState::None; }));
}

void AudioSource::Sync(AudioDevice& d, bool listenerPause) {
  // Ended voices go first, so the emptiness test at the end sees only live ones.
  if (voice_ && d.State(voice_) == VoiceState::None) voice_ = 0;
  std::erase_if(oneShots_, [&d](const OneShot& o) { return d.State(o.id) == VoiceState::None; });

  const float v = effectiveVolume();
  const bool held = listenerPause && !ignoreListenerPause;
  auto apply = [&d](VoiceId id, float vol, bool hold) {
    d.SetVolume(id, vol);
    const VoiceState st = d.State(id);
    if (hold && st == VoiceState::Playing) d.Pause(id);
    if (!hold && st == VoiceState::Paused) d.Resume(id);
  };
  if (voice_) apply(voice_, v, paused_ || held);
  for (auto& o : oneShots_) apply(o.id, v * o.scale, paused_ || held);

  // The flag is cleared first so that another Sync before the object is gone does not destroy it
  // twice.
  if (destroyWhenDone_ && !voice_ && oneShots_.empty()) {
    destroyWhenDone_ = false;
    Destroy(gameObject());
  }
}

void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, Vec2 position, float volume) {
  if (!clip) return;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform().SetPosition(position);
  auto* src = go->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = clip;
  src->volume = volume;
  src->destroyWhenDone_ = true;
  src->Play();
}

}  // namespace eng
