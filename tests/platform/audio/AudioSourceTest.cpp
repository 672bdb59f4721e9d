/*
 * Checks audio sources and the listener against the engine's audio device, reading back voices,
 * volumes and positions instead of listening. Clip makes silent clips of a chosen length and
 * Source puts one on a new object without starting it; Frames then moves the voices on. A voice
 * does not advance in the frame it starts in, so N frames after Play give N - 1 frames of
 * position. Device and listener are reached through static calls but start afresh with each
 * engine.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "platform/app/Dump.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"

namespace {

using namespace eng;
constexpr float kFrame = 1.0f / 60;

// A silent clip of a given length: tests need exact lengths, not the packaged sounds.
AudioClipPtr Clip(const std::string& name, float seconds) {
  // 1000 samples a second make the length easy to set: 0.5 s is 500 zero samples.
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = 1000;
  c->samples.assign(static_cast<size_t>(seconds * 1000), 0);
  return c;
}

class AudioTest : public EngineTest {
 protected:
  AudioSource* Source(AudioClipPtr c, bool loop = false) {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    // Off, so that a voice starts only when the test calls for it.
    s->playOnAwake = false;
    s->clip = std::move(c);
    s->loop = loop;
    return s;
  }
  AudioDevice& dev() { return Audio::device(); }
};

// Frames after the one a voice starts in move it on; the start frame does not count.
TEST_F(AudioTest, MutedSourceKeepsRunningAndKeepsItsPosition) {
  AudioSource* s = Source(Clip("music", 2.0f), true);
  s->Play();
  Frames(31);
  // 31 frames less the start frame.
  EXPECT_NEAR(s->time(), 30 * kFrame, 1e-4);
  s->mute = true;
  Frames(30);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 60 * kFrame, 1e-4);
  // Muting only turns the voice down; the position above has gone on to 60 frames.
  EXPECT_EQ(dev().Volume(s->voice()), 0.0f);
  s->mute = false;
  Frames(1);
  EXPECT_EQ(dev().Volume(s->voice()), 1.0f);
}

TEST_F(AudioTest, ListenerVolumeSilencesOneShotsButNotSourcesThatIgnoreIt) {
  // A source without a clip of its own can still play one-shots.
  AudioSource* plain = Source(nullptr);
  AudioSource* loud = Source(Clip("alarm", 1.0f));
  loud->ignoreListenerVolume = true;
  loud->volume = 0.8f;
  AudioListener::SetVolume(0);
  plain->PlayOneShot(Clip("pop", 0.5f), 0.5f);
  loud->Play();
  loud->PlayOneShot(Clip("pop", 0.5f), 0.5f);
  Frames(1);
  // Voices are listed in the order they started: plain's pop, the alarm, then loud's pop.
  ASSERT_EQ(dev().Voices().size(), 3u);
  EXPECT_EQ(dev().Voices()[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(dev().Voices()[1].volume, 0.8f);
  // A one-shot multiplies its own scale by the source's volume, 0.5 * 0.8, and follows its source
  // in ignoring the listener.
  EXPECT_FLOAT_EQ(dev().Voices()[2].volume, 0.4f);
  AudioListener::SetVolume(0.5f);  // takes effect at once
  EXPECT_FLOAT_EQ(dev().Voices()[0].volume, 0.25f);
}

TEST_F(AudioTest, PauseContinuesFromThePausedPositionAndPlayRestarts) {
  AudioSource* s = Source(Clip("music", 2.0f));
  s->Play();
  Frames(11);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Frames(20);
  // The position reached before the pause, 11 frames less the start frame, is unchanged 20 frames
  // later.
  EXPECT_NEAR(s->time(), 10 * kFrame, 1e-4);
  s->UnPause();
  Frames(5);
  EXPECT_TRUE(s->isPlaying());
  // Resuming loses no start frame: the 5 frames count in full, 10 + 5 = 15.
  EXPECT_NEAR(s->time(), 15 * kFrame, 1e-4);
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  Frames(2);
  EXPECT_NEAR(s->time(), 1 * kFrame, 1e-4);
  EXPECT_EQ(dev().Voices().size(), 1u);  // the old voice is gone, not overlapping
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  AudioSource* game = Source(Clip("music", 2.0f));
  AudioSource* menu = Source(Clip("menu", 2.0f));
  menu->ignoreListenerPause = true;
  game->Play();
  menu->Play();
  // Uses up the start frame, so both voices stand at 0 when the pause begins and the later counts
  // are whole frames.
  Frames(1);
  AudioListener::SetPause(true);
  Frames(10);
  EXPECT_EQ(game->time(), 0.0f);
  EXPECT_NEAR(menu->time(), 10 * kFrame, 1e-4);
  AudioListener::SetPause(false);
  Frames(3);
  EXPECT_NEAR(game->time(), 3 * kFrame, 1e-4);
}

TEST_F(AudioTest, OneShotsOverlapAndSurvivePlayButEndAtTheirLength) {
  AudioSource* s = Source(Clip("music", 5.0f));
  s->Play();
  s->PlayOneShot(Clip("pop", 0.1f));
  s->PlayOneShot(Clip("pop", 0.1f));
  // Restarts the music voice only; the two pops belong to the source but are left running.
  s->Play();
  EXPECT_EQ(s->oneShotCount(), 2u);
  Frames(6);  // 5 frames of 1/60 s: 0.083 s < 0.1
  EXPECT_EQ(s->oneShotCount(), 2u);
  // The sixth counted frame reaches 0.1 s, the length of the pops.
  Frames(1);
  EXPECT_EQ(s->oneShotCount(), 0u);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ClipAtPointDestroysItsObjectWhenTheClipEnds) {
  AudioListener::SetVolume(0.5f);
  AudioSource::PlayClipAtPoint(Clip("win", 0.5f), Vec2{1, 2}, 0.8f);
  // The call returns nothing to hold on to, so the temporary object is found by its name.
  GameObject* temp = GameObject::Find("One shot audio");
  ASSERT_TRUE(temp);
  Ref<GameObject> ref(temp);
  EXPECT_EQ(temp->transform().position().x, 1.0f);
  EXPECT_FLOAT_EQ(dev().Voices().at(0).volume, 0.4f);
  Frames(30);  // 29 frames counted: 0.483 s
  EXPECT_TRUE(ref);
  // 31 counted frames are 0.517 s, past the clip's 0.5 s, so both the object and its voice are
  // gone.
  Frames(2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(dev().Voices().empty());
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsItsVoices) {
  AudioSource* a = Source(Clip("a", 1.0f));
  AudioSource* b = Source(Clip("b", 1.0f));
  a->Play();
  a->PlayOneShot(Clip("pop", 1.0f));
  b->Play();
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  // Both of a's voices, the clip and the one-shot, have stopped; the one left is b's.
  ASSERT_EQ(dev().Voices().size(), 1u);
  a->Play();  // a disabled source would never be stopped again: it stays quiet
  a->PlayOneShot(Clip("pop", 1.0f));
  EXPECT_EQ(dev().Voices().size(), 1u);
  Destroy(b->gameObject());
  Frames(1);
  EXPECT_TRUE(dev().Voices().empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndEmptyClipsEndAtOnce) {
  auto* s = GameObject::Create("auto")->AddComponent<AudioSource>();
  EXPECT_FALSE(s->isPlaying());  // no clip yet
  s->clip = std::make_shared<AudioClip>();  // what a broken file gives
  // playOnAwake acts when the source is enabled, and at creation there was no clip, so it is
  // switched off and on to try again.
  s->SetEnabled(false);
  s->SetEnabled(true);
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, SoundsHistoryInTheDumpListsClipsInOrder) {
  AudioSource* s = Source(Clip("shoot", 0.2f));
  s->Play();
  s->PlayOneShot(Clip("pop", 0.1f));
  Frames(3);
  // Replaces the first shoot voice, yet the history must list both starts.
  s->Play();
  std::string json = Dump::Build();
  EXPECT_NE(json.find("\"sounds\":[\"shoot\",\"pop\",\"shoot\"]"), std::string::npos) << json;
}

TEST_F(AudioTest, ANewEngineStartsWithAFreshDeviceAndListener) {
  AudioListener::SetVolume(0.1f);
  AudioListener::SetPause(true);
  Source(Clip("old", 1.0f))->Play();
  // The old engine has to be destroyed first: a plain assignment would build the new one while the
  // old one still existed.
  engine.reset();
  engine = std::make_unique<Engine>();
  engine->SetBackend(backend.get());
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(dev().played().empty());
  AudioSource* s = Source(Clip("new", 1.0f));
  s->Play();
  Frames(2);
  EXPECT_NEAR(s->time(), kFrame, 1e-4);  // the step was installed for this engine too
}

}  // namespace
