/*
 * Checks how the audio service turns the stored music and sound switches into what is heard. The
 * two switches work differently: sound sets the global listener volume, which the music source
 * ignores, while music mutes its own source and lets the track run on. Boot builds the service
 * with one source for music and one for sounds, and it needs Prefs to exist because the switches
 * are read from there at start. The tests run a frame after Boot so that this start has happened
 * before they look.
 */
#include "services/AudioManager.h"

#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/storage/TestTempDir.h"
#include "services/Prefs.h"
#include "support/SaveFolderFixture.h"

using namespace eng;
using namespace bubble;

class AudioManagerTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    GameObject::Create("Camera")->AddComponent<Camera>();
  }
  // The service as the boot scene makes it, with Prefs beside it.
  AudioManager* Boot(const char* name = "AudioManager") {
    // Prefs is made only if it is absent, so a test can store its switches first, and a second
    // Boot adds no second Prefs.
    if (!Prefs::Instance()) GameObject::Create("Prefs")->AddComponent<Prefs>();
    GameObject* o = GameObject::Create(name);
    auto* music = o->AddComponent<AudioSource>();
    auto* sounds = o->AddComponent<AudioSource>();
    // With this off neither source starts by itself, so a test hears only what it asked for.
    music->playOnAwake = sounds->playOnAwake = false;
    auto* a = o->AddComponent<AudioManager>();
    a->musicSource = music;
    a->soundsSource = sounds;
    a->bgMusicMenu = LoadAudioClip("sounds/music_menu");
    a->bgMusicGame = LoadAudioClip("sounds/music_game");
    a->btnSound = LoadAudioClip("sounds/btn");
    a->swooshSound = LoadAudioClip("sounds/swoosh");
    a->gameWinSound = LoadAudioClip("sounds/win");
    a->gameOverSound = LoadAudioClip("sounds/game_over");
    a->errorSound = LoadAudioClip("sounds/error");
    return a;
  }
};

TEST_F(AudioManagerTest, FreshInstallHasMusicAndSoundOnAndMusicIgnoresTheListener) {
  AudioManager* a = Boot();
  Frames(1);
  EXPECT_EQ(AudioManager::Instance(), a);
  EXPECT_TRUE(Prefs::Instance()->IsMusicOn());
  EXPECT_TRUE(Prefs::Instance()->IsSoundOn());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(a->musicSource->mute);
  // These two flags keep the music audible when the sound switch brings the listener volume to 0.
  EXPECT_TRUE(a->musicSource->ignoreListenerVolume);
  EXPECT_TRUE(a->musicSource->ignoreListenerPause);
}

TEST_F(AudioManagerTest, SoundOffSilencesEffectsAndOneShotsButNotTheMusic) {
  AudioManager* a = Boot();
  Frames(1);
  a->SetBGMusic(AudioManager::GAME);
  a->ToggleSound();
  EXPECT_FALSE(Prefs::Instance()->IsSoundOn());
  a->PlayBtnSound();
  a->PlayGameWinSound();
  Frames(1);
  EXPECT_FLOAT_EQ(a->soundsSource->effectiveVolume(), 0.0f);
  EXPECT_GT(a->musicSource->effectiveVolume(), 0.0f);
  // The loop checks nothing if the clip has no voice on the device, so the flag makes sure the
  // silent one-shot was really there.
  bool sawOneShot = false;
  for (const VoiceInfo& v : Audio::device().Voices())
    if (v.clip == "win") {
      sawOneShot = true;
      EXPECT_FLOAT_EQ(v.volume, 0.0f);
    }
  EXPECT_TRUE(sawOneShot);
}

TEST_F(AudioManagerTest, MusicOffKeepsTheTrackRunningSilentlyAndOnResumesWhereItIs) {
  AudioManager* a = Boot();
  Frames(1);
  a->SetBGMusic(AudioManager::MENU);
  Frames(30);
  a->ToggleMusic();
  EXPECT_FALSE(Prefs::Instance()->IsMusicOn());
  Frames(30);
  EXPECT_TRUE(a->musicSource->isPlaying());
  EXPECT_FLOAT_EQ(a->musicSource->effectiveVolume(), 0.0f);
  // The track has run about one second, half of it muted. A track that stopped when muted would be
  // near 0.5, below the 0.8 asked for here.
  float at = a->musicSource->time();
  EXPECT_GT(at, 0.8f);
  a->ToggleMusic();
  EXPECT_FALSE(a->musicSource->mute);
  EXPECT_GE(a->musicSource->time(), at);
}

TEST_F(AudioManagerTest, SetBGMusicRestartsAndPauseContinuesFromThePausedSpot) {
  AudioManager* a = Boot();
  Frames(1);
  a->SetBGMusic(AudioManager::GAME);
  EXPECT_EQ(a->musicSource->clip, a->bgMusicGame);
  EXPECT_TRUE(a->musicSource->loop);
  Frames(30);
  a->PauseBGMusic();
  float at = a->musicSource->time();
  Frames(30);
  EXPECT_FLOAT_EQ(a->musicSource->time(), at);
  a->ResumeBGMusic();
  Frames(2);
  EXPECT_GT(a->musicSource->time(), at);
  // The 30 paused frames are worth about half a second, so the limit of 0.1 shows that the
  // position did not move on unheard during the pause.
  EXPECT_LT(a->musicSource->time(), at + 0.1f);

  a->SetBGMusic(AudioManager::GAME);  // same track: from the beginning again
  EXPECT_LT(a->musicSource->time(), 0.05f);
  // A volume other than full shows that the call with an unknown type leaves both the volume and
  // the clip as they were.
  a->SetBGMusicVolume(0.4f);
  a->SetBGMusic(7);  // unknown type: the current clip again, at its current volume
  EXPECT_EQ(a->musicSource->clip, a->bgMusicGame);
  EXPECT_FLOAT_EQ(a->musicSource->volume, 0.4f);
  a->StopBGMusic();
  Frames(1);
  EXPECT_FALSE(a->musicSource->isPlaying());
}

TEST_F(AudioManagerTest, StoredSwitchesApplyAtStartAndASecondServiceLeavesThemAlone) {
  GameObject::Create("Prefs")->AddComponent<Prefs>();
  // Both switches are stored before the audio service exists, so it can only learn of them by
  // reading Prefs at its start.
  Prefs::Instance()->SetIsSoundOn(false);
  Prefs::Instance()->SetIsMusicOn(false);
  AudioManager* a = Boot();
  Frames(1);
  EXPECT_TRUE(a->musicSource->mute);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  // The stored switch now says on while the listener is still at 0. A copy that applied the switch
  // would raise the volume to 1, and a copy that wrote back the silent state would turn the switch
  // off, so either mistake shows below.
  Prefs::Instance()->SetIsSoundOn(true);  // a second copy must not re-apply or rewrite
  Boot("AudioManager2");
  Frames(2);
  EXPECT_EQ(AudioManager::Instance(), a);
  EXPECT_EQ(GameObject::Find("AudioManager2"), nullptr);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_TRUE(Prefs::Instance()->IsSoundOn());
}
