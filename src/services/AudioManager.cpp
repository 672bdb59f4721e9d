/*
 * Applies the music and sound switches to the audio system and plays the tracks and effects. Start
 * reads both switches through the Stored methods and applies them; EnableMusic and EnableSound
 * change the live state and write it back to Prefs. Button and error sounds share soundsSource,
 * while the swoosh, win and game-over sounds go through PlayOneShot.
 */
#include "platform/core/PersistentService.h"
#include "services/AudioManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "services/Prefs.h"

namespace bubble {

using namespace eng;

ServiceInstance<AudioManager> AudioManager::instance;

void AudioManager::Awake() {
  ClaimServiceInstance(this, instance);
}

void AudioManager::Start() {
  // An instance that lost the claim in Awake must not touch the listener's global volume or the
  // stored switches.
  if (instance.get() != this) return;
  if (AudioSource* m = musicSource.get()) {
    // EnableSound(false) sets the listener's volume to 0, which would silence the music as well
    // without this flag.
    m->ignoreListenerVolume = true;
    m->ignoreListenerPause = true;
  }
  EnableMusic(StoredMusicOn());
  EnableSound(StoredSoundOn());
}

// Without Prefs (a scene run on its own) the switches keep their current state.
bool AudioManager::StoredMusicOn() const {
  if (Prefs* p = Prefs::Instance()) return p->IsMusicOn();
  // Only an existing, muted source reads as off; with no source at all the music counts as on.
  return !(musicSource && musicSource->mute);
}

bool AudioManager::StoredSoundOn() const {
  if (Prefs* p = Prefs::Instance()) return p->IsSoundOn();
  // EnableSound sets the volume to either 1 or 0, so the volume itself can stand in for the
  // switch.
  return AudioListener::volume() > 0.0f;
}

void AudioManager::EnableMusic(bool enable) {
  if (enable)
    UnmuteBGMusic();
  else
    MuteBGMusic();
  if (Prefs* p = Prefs::Instance()) p->SetIsMusicOn(enable);
}

void AudioManager::EnableSound(bool enable) {
  AudioListener::SetVolume(enable ? 1.0f : 0.0f);
  if (Prefs* p = Prefs::Instance()) p->SetIsSoundOn(enable);
}

void AudioManager::ToggleMusic() { EnableMusic(!StoredMusicOn()); }
void AudioManager::ToggleSound() { EnableSound(!StoredSoundOn()); }

void AudioManager::SetBGMusic(int type) {
  // The switch is applied again before the track starts. With music off the track is still
  // started, only muted, because UnmuteBGMusic just clears the flag and would not start anything
  // later.
  EnableMusic(StoredMusicOn());
  AudioSource* m = musicSource.get();
  if (!m) {
    Log::Error("AudioManager has no music source.");
    return;
  }
  // A type other than MENU or GAME leaves clip and volume as they are, and the clip already set is
  // played again.
  if (type == MENU) {
    m->clip = bgMusicMenu;
    m->volume = menuMusicVolume;
  } else if (type == GAME) {
    m->clip = bgMusicGame;
    m->volume = gameMusicVolume;
  }
  m->loop = true;
  m->Play();
}

void AudioManager::StopBGMusic() {
  if (AudioSource* m = musicSource.get()) m->Stop();
}
void AudioManager::PauseBGMusic() {
  if (AudioSource* m = musicSource.get()) m->Pause();
}
void AudioManager::ResumeBGMusic() {
  if (AudioSource* m = musicSource.get()) m->UnPause();
}
void AudioManager::SetBGMusicVolume(float volume) {
  if (AudioSource* m = musicSource.get()) m->volume = volume;
}
void AudioManager::MuteBGMusic() {
  if (AudioSource* m = musicSource.get()) m->mute = true;
}
void AudioManager::UnmuteBGMusic() {
  if (AudioSource* m = musicSource.get()) m->mute = false;
}

void AudioManager::PlayOnSoundsSource(const AudioClipPtr& clip) {
  AudioSource* s = soundsSource.get();
  if (!s || !clip) return;
  s->clip = clip;
  s->Play();  // cuts off the sound still playing on this source
}

// Leaves soundsSource alone, so a win or swoosh sound does not cut off a button click. Without a
// main camera the clip is played at a default position.
void AudioManager::PlayOneShot(const AudioClipPtr& clip) {
  if (!clip) return;
  Camera* cam = Camera::main();
  AudioSource::PlayClipAtPoint(clip, cam ? cam->transform().position() : Vec2{}, 1.0f);
}

void AudioManager::PlayBtnSound() { PlayOnSoundsSource(btnSound); }
void AudioManager::PlayErrorSound() { PlayOnSoundsSource(errorSound); }
void AudioManager::PlaySwooshSound() { PlayOneShot(swooshSound); }
void AudioManager::PlayGameWinSound() { PlayOneShot(gameWinSound); }
void AudioManager::PlayGameOverSound() { PlayOneShot(gameOverSound); }

void PlayButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBtnSound();
}

void PlayPanelSwoosh() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySwooshSound();
}

bool AudioManager::OnMessage(std::string_view name) {
  if (name != "PlaySwooshSound") return false;
  PlaySwooshSound();
  return true;
}

}  // namespace bubble
