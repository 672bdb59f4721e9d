#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/app/Dump.h"
#include "platform/app/Json.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Engine.h"

namespace eng {
namespace {

struct AudioState {
  std::unique_ptr<AudioDevice> device;
  uint64_t deviceEngine = 0;  // serial of the engine the device belongs to; 0: not bound yet
  uint64_t installedFor = 0;
  std::vector<AudioSource*> sources;  // enabled sources of the current engine
  uint64_t listenerEngine = 0;
  float listenerVolume = 1;
  bool listenerPause = false;
};

// Never destroyed: sources torn down at exit still unregister from it.
AudioState& S() {
  static AudioState* s = new AudioState;
  return *s;
}

uint64_t CurrentEngine() { return Engine::Exists() ? Engine::Get().serial() : 0; }

// The listener's settings belong to one engine; a new engine starts at full volume, unpaused.
AudioState& Listener() {
  AudioState& s = S();
  const uint64_t cur = CurrentEngine();
  if (s.listenerEngine != cur) {
    s.listenerEngine = cur;
    s.listenerVolume = 1;
    s.listenerPause = false;
  }
  return s;
}

}  // namespace

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  AudioState& s = S();
  if (s.device) s.device->StopAll();
  // Voices of the old device mean nothing to the new one.
  for (AudioSource* src : s.sources) {
    src->voice_ = 0;
    src->oneShots_.clear();
  }
  s.device = std::move(device);
  s.deviceEngine = CurrentEngine();
  if (s.device) Audio::device();  // installs the step for this engine
}

AudioDevice* Audio::existing() { return S().device.get(); }

AudioDevice& Audio::device() {
  AudioState& s = S();
  const uint64_t cur = CurrentEngine();
  if (s.device && s.deviceEngine != 0 && cur != 0 && s.deviceEngine != cur) {
    s.device->StopAll();  // left over from an engine that is gone
    s.device.reset();
    s.deviceEngine = 0;
  }
  if (!s.device) s.device = std::make_unique<SilentAudioDevice>();
  if (s.deviceEngine == 0) s.deviceEngine = cur;
  if (cur != 0 && s.installedFor != cur) {
    s.installedFor = cur;
    Engine::Get().AddSystem(Engine::Phase::AfterUpdate, [] { Audio::Step(); });
    // An idle window still wakes soon after a sound ends, for whatever waits on its end.
    Engine::Get().AddDueSource([] {
      for (const VoiceInfo& v : Audio::device().Voices())
        if (!v.loop && !v.paused) return 0.05;
      return 1e300;
    });
    Dump::AddSection("sounds", [](JsonWriter& w) {
      w.BeginArray();
      for (const std::string& name : Audio::device().played()) w.String(name);
      w.EndArray();
    });
  }
  return *s.device;
}

void Audio::Register(AudioSource* src) {
  auto& v = S().sources;
  if (std::find(v.begin(), v.end(), src) == v.end()) v.push_back(src);
}

void Audio::Unregister(AudioSource* src) { std::erase(S().sources, src); }

void Audio::Step() {
  AudioDevice& d = device();
  d.Update(Engine::Get().unscaledDeltaTime);
  const bool pause = AudioListener::pause();
  // A copy: syncing may destroy a finished one-shot object, which unregisters at the end of
  // the frame, but a source could also be disabled by something it triggers.
  std::vector<AudioSource*> list = S().sources;
  for (AudioSource* src : list)
    if (std::find(S().sources.begin(), S().sources.end(), src) != S().sources.end()) src->Sync(d, pause);
}

void Audio::ClipsArrived() {
  const std::vector<AudioClipPtr> arrived = LoadArrivedAudioClips();
  AudioDevice* d = existing();
  if (arrived.empty() || !d) return;
  const bool pause = AudioListener::pause();
  for (AudioSource* src : S().sources)
    if (src->voice_ && std::find(arrived.begin(), arrived.end(), src->clip) != arrived.end()) src->Restart(*d, pause);
}

void Audio::ApplyListener() {
  AudioDevice* d = existing();
  if (!d) return;
  const bool pause = AudioListener::pause();
  for (AudioSource* src : S().sources) src->Sync(*d, pause);
}

float AudioListener::volume() { return Listener().listenerVolume; }
void AudioListener::SetVolume(float v) {
  Listener().listenerVolume = v > 0 ? std::min(v, 1.0f) : 0.0f;  // NaN reads as silence
  Audio::ApplyListener();
}
bool AudioListener::pause() { return Listener().listenerPause; }
void AudioListener::SetPause(bool p) {
  Listener().listenerPause = p;
  Audio::ApplyListener();
}

}  // namespace eng
