#pragma once
// A sound emitter on an object: one main voice (Play/Stop/Pause) plus any number of
// overlapping one-shots. Fields are read every frame, so changing volume or mute while
// playing takes effect on the next frame.
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"

namespace eng {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;   // 0..1
  bool loop = false;
  bool mute = false;  // silent but still running: the position goes on
  bool playOnAwake = true;  // plays `clip` when enabled
  bool ignoreListenerVolume = false;
  bool ignoreListenerPause = false;

  void Play();     // the main voice from the beginning (one-shots go on)
  void Stop();     // the main voice and the one-shots
  void Pause();    // the main voice and the one-shots keep their positions
  void UnPause();  // continues from where Pause left them
  bool isPlaying() const;  // the main voice runs (false when paused, stopped or ended)
  float time() const;      // the main voice's position in seconds
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  size_t oneShotCount() const;  // one-shots still sounding

  // What the device is told: volume x (listener volume unless ignored), 0 when muted.
  float effectiveVolume() const;

  // A one-shot from a temporary object at `position` that destroys itself when the clip ends.
  static void PlayClipAtPoint(const AudioClipPtr& clip, Vec2 position, float volume = 1);

  ~AudioSource() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  VoiceId voice() const { return voice_; }

 private:
  friend class Audio;
  struct OneShot {
    VoiceId id;
    float scale;
  };
  void Sync(AudioDevice& d, bool listenerPause);  // drops ended voices, pushes volume and pause
  void StopAll();
  void Restart(AudioDevice& d, bool listenerPause);  // the main voice again, from where it is
  bool heldByListener() const;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
  bool paused_ = false;     // by Pause(); the listener's pause is applied on top
  bool devicePaused_ = false;
  bool destroyWhenDone_ = false;
  bool registered_ = false;
};

}  // namespace eng
