#pragma once
// Background music and sound effects, and the two switches the player controls. A persistent
// service: the first instance survives scene changes, so the music plays on across them.
//
// The music switch is the music source's mute flag and nothing else; the sound switch is the
// listener's global volume and nothing else. The music source ignores the global volume, so
// the two never interfere.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/PersistentService.h"

namespace bubble {

class AudioManager : public eng::Component {
 public:
  enum BGMusicType { MENU = 0, GAME = 1 };

  // Set on the service's template.
  eng::Ref<eng::AudioSource> musicSource;
  eng::Ref<eng::AudioSource> soundsSource;
  eng::AudioClipPtr bgMusicMenu;
  eng::AudioClipPtr bgMusicGame;
  eng::AudioClipPtr btnSound;
  eng::AudioClipPtr swooshSound;
  eng::AudioClipPtr gameWinSound;
  eng::AudioClipPtr gameOverSound;
  eng::AudioClipPtr errorSound;
  float menuMusicVolume = 1.0f;
  float gameMusicVolume = 1.0f;

  static AudioManager* Instance() { return instance.get(); }

  void Awake() override;
  void Start() override;

  void EnableMusic(bool enable);
  void EnableSound(bool enable);
  void ToggleMusic();
  void ToggleSound();
  // Always restarts the track from its beginning, also when it was already playing.
  void SetBGMusic(int type);
  void StopBGMusic();
  void PauseBGMusic();
  void ResumeBGMusic();
  void SetBGMusicVolume(float volume);
  void MuteBGMusic();
  void UnmuteBGMusic();
  void PlayBtnSound();
  void PlayErrorSound();
  void PlaySwooshSound();
  void PlayGameWinSound();
  void PlayGameOverSound();

  bool OnMessage(std::string_view name) override;  // the panels' "PlaySwooshSound" events

 private:
  bool StoredMusicOn() const;
  bool StoredSoundOn() const;
  void PlayOnSoundsSource(const eng::AudioClipPtr& clip);
  void PlayOneShot(const eng::AudioClipPtr& clip);

  static eng::ServiceInstance<AudioManager> instance;
};

// The button click and the panels' swoosh, for any screen that has no audio service of its
// own at hand; nothing when the service is missing (a scene run on its own).
void PlayButtonClick();
void PlayPanelSwoosh();

}  // namespace bubble
