/*
 * Checks sounds whose files turn up after the game has started, and short Ogg effects on the SDL
 * device. The fixture points the asset root at a temporary folder, so a test decides when a file
 * exists. The first test announces files, loads and plays their clips while they are absent, then
 * writes one and reports the arrival, which fills the clip objects already in use. The second cuts
 * an effect from packaged music and plays it beside a music loop.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/storage/Assets.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// A mono 16-bit WAV file of silence, `seconds` long at 1000 Hz.
void WriteWav(const fs::path& file, float seconds) {
  // A fraction of a frame is dropped. For 3 seconds this gives 3000 frames, so 6000 data bytes and
  // a RIFF size of 6036.
  const uint32_t frames = static_cast<uint32_t>(seconds * 1000);
  // WAV numbers are little-endian, so the lowest byte goes out first whatever the host's byte
  // order.
  auto u32 = [](std::ofstream& o, uint32_t v) { for (int i = 0; i < 4; ++i) o.put(static_cast<char>(v >> (8 * i))); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.put(static_cast<char>(v)); o.put(static_cast<char>(v >> 8)); };
  std::ofstream o(file, std::ios::binary);
  o.write("RIFF", 4); u32(o, 36 + frames * 2); o.write("WAVEfmt ", 8); u32(o, 16);
  // PCM, one channel, 1000 frames a second, 2000 bytes a second, 2 bytes a frame, 16 bits a
  // sample.
  u16(o, 1); u16(o, 1); u32(o, 1000); u32(o, 2000); u16(o, 2); u16(o, 16);
  o.write("data", 4); u32(o, frames * 2);
  for (uint32_t i = 0; i < frames; ++i) u16(o, 0);
}

// The browser's way: the game starts before its sounds are there, and they come later.
class LateClips : public EngineTest {
 protected:
  // The old root is saved before it is replaced, and the cache is emptied so that no clip loaded
  // earlier answers for a name used here. The process id keeps test processes running side by side
  // out of each other's folder.
  void SetUp() override {
    EngineTest::SetUp();
    oldRoot = Assets().Root();
    root = fs::temp_directory_path() / ("bc-late-clips-" + std::to_string(::getpid()));
    fs::create_directories(root / "sounds");
    Assets().SetRoot(root.string());
    ClearAudioClipCache();
  }
  void TearDown() override {
    // Ends the wait for announced files, so that none is still expected in the next test.
    Assets().Arrived();
    Assets().SetRoot(oldRoot);
    ClearAudioClipCache();
    fs::remove_all(root);
    EngineTest::TearDown();
  }
  std::string oldRoot;
  fs::path root;
};

TEST_F(LateClips, AClipOnItsWayIsSilentThenFilledInPlaceAndTheLoopStartsPlayingIt) {
  // Only late.wav is written later; lost.ogg stays absent, to show what an announced file that
  // never comes leads to.
  Assets().ExpectLater({"sounds/late.wav", "sounds/lost.ogg"});
  AudioClipPtr late = LoadAudioClip("sounds/late");
  AudioClipPtr lost = LoadAudioClip("sounds/lost");
  AudioClipPtr missing = LoadAudioClip("sounds/missing");
  EXPECT_TRUE(late->empty());
  EXPECT_FALSE(Log::Contains("'sounds/late' could not be read", true));
  EXPECT_TRUE(Log::Contains("'sounds/missing' could not be read", true));  // not expected: an error as ever

  auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
  music->clip = late;
  music->loop = true;
  music->Play();
  auto* blip = GameObject::Create("blip")->AddComponent<AudioSource>();
  blip->playOnAwake = false;
  blip->clip = late;
  blip->Play();  // not looping: an empty clip ends at once and stays ended
  Frames(61);
  ASSERT_TRUE(music->isPlaying());
  EXPECT_FALSE(blip->isPlaying());
  const float at = music->time();

  // The clip has to outlast the loop's position plus the half second played below, or the time
  // would wrap. The file must also be on disk before the two arrival calls.
  WriteWav(root / "sounds" / "late.wav", 3.0f);
  Assets().Arrived();
  Audio::ClipsArrived();
  // The sources hold this same pointer, so they get the samples without being given a new clip.
  EXPECT_EQ(LoadAudioClip("sounds/late"), late);  // the same clip, now with its samples
  EXPECT_NEAR(late->length(), 3.0f, 1e-3);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), at, 1e-3);
  EXPECT_FALSE(blip->isPlaying());
  EXPECT_TRUE(lost->empty());
  EXPECT_TRUE(Log::Contains("'sounds/lost' never arrived", true));
  // One starting frame and 30 counted ones make the half second expected next.
  Frames(31);  // the frame a voice starts in does not count
  EXPECT_NEAR(music->time(), at + 0.5f, 1e-3);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(LateClips, AnOggEffectIsDecodedIntoAChannelAndNeverTakesTheMusicStream) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::vector<uint8_t> music;
  std::string error;
  // The packaged music is only found under the old root; the temporary one is set again before the
  // test's own files are loaded.
  Assets().SetRoot(oldRoot);
  ASSERT_TRUE(Assets().Read("sounds/music_menu.ogg", music, error)) << error;
  Assets().SetRoot(root.string());
  // The music's first pages make a short Ogg file, as the browser's effects are.
  std::ofstream(root / "sounds" / "music.ogg", std::ios::binary)
      .write(reinterpret_cast<const char*>(music.data()), static_cast<std::streamsize>(music.size()));
  // Takes the first 20000 bytes, so the music must be at least that long. The cut leaves the
  // headers and under five seconds of sound.
  std::ofstream(root / "sounds" / "effect.ogg", std::ios::binary).write(reinterpret_cast<const char*>(music.data()), 20000);
  AudioClipPtr effect = LoadAudioClip("sounds/effect");
  ASSERT_TRUE(effect->streamed());
  EXPECT_LT(effect->length(), 5.0f);
  EXPECT_FALSE(effect->streamsAsItPlays());

  std::unique_ptr<AudioDevice> d = CreateSdlAudioDevice(error);
  ASSERT_TRUE(d) << error;
  VoiceId e = d->Play(effect, 1, false);
  EXPECT_TRUE(d->IsPlaying(e));
  // The effect is playing, yet the mixer's single music stream is still free.
  EXPECT_FALSE(Mix_PlayingMusic());
  VoiceId m = d->Play(LoadAudioClip("sounds/music"), 1, true);
  EXPECT_TRUE(d->IsPlaying(m));
  // Starting the loop must not cut off the effect.
  EXPECT_TRUE(d->IsPlaying(e));
  for (auto& l : Log::Lines()) EXPECT_FALSE(l.error) << l.text;
}

}  // namespace
