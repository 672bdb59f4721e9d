#include "platform/audio/Audio.h"

#include <algorithm>
#include <chrono>

#include "platform/app/Dump.h"
#include "platform/app/Json.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Engine.h"

namespace eng {
namespace {

// One engine's sound: its device, its enabled sources and its listener. A new engine starts
// at full volume, unpaused, with no device until one is set or first wanted.
struct AudioState {
  std::unique_ptr<AudioDevice> device;
  std::vector<AudioSource*> sources;
  float listenerVolume = 1;
  bool listenerPause = false;
  ~AudioState() {
    if (device) device->StopAll();
  }
};

AudioState& S() { return Engine::Get().Local<AudioState>(); }
AudioState& Listener() { return S(); }

}  // namespace

void Audio::Install() {
  Engine& engine = Engine::Get();
  if (!engine.FirstTime<AudioState>()) return;
  engine.AddSystem(Engine::Phase::AfterUpdate, [] { Audio::Step(); });
  // An idle window still wakes soon after a sound ends, for whatever waits on its end.
  engine.AddDueSource([] {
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

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!Engine::Exists()) return;  // no engine to play it; a device of an engine that went, went with it
  AudioState& s = S();
  if (s.device) s.device->StopAll();
  // Voices of the old device mean nothing to the new one.
  for (AudioSource* src : s.sources) {
    src->voice_ = 0;
    src->oneShots_.clear();
  }
  s.device = std::move(device);
  if (s.device) Install();
}

AudioDevice* Audio::existing() { return Engine::Exists() ? S().device.get() : nullptr; }

AudioDevice& Audio::device() {
  AudioState& s = S();
  if (!s.device) s.device = std::make_unique<SilentAudioDevice>();
  Install();
  return *s.device;
}

void Audio::Register(AudioSource* src) {
  auto& v = S().sources;
  if (std::find(v.begin(), v.end(), src) == v.end()) v.push_back(src);
}

void Audio::Unregister(AudioSource* src) {
  if (Engine::Exists()) std::erase(S().sources, src);
}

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

bool Audio::DecodeAhead(double seconds) {
  AudioDevice* d = existing();
  if (!d) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (const AudioClipPtr& clip : LoadedAudioClips()) {
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0 || !d->DecodeAhead(clip, left)) return true;
  }
  return false;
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
