#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/sdl/MusicDecoder.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/storage/Assets.h"

namespace {

using eng::AudioClip;

std::vector<uint8_t> PackagedBytes(const std::string& name) {
  std::vector<uint8_t> bytes;
  std::string err;
  EXPECT_TRUE(eng::Assets().Read(name, bytes, err)) << err;
  return bytes;
}

TEST(Ogg, MusicIsAStreamedClipThatKnowsItsLength) {
  // The loops ship as Ogg files only: decoded by the device when a loop starts, not up front.
  for (const char* name : {"sounds/music_menu", "sounds/music_game", "sounds/music_menu.ogg", "sounds/music_game.ogg"}) {
    eng::AudioClipPtr m = eng::LoadAudioClip(name);
    ASSERT_TRUE(m) << name;
    EXPECT_TRUE(m->streamed()) << name;
    EXPECT_FALSE(m->empty()) << name;
    EXPECT_TRUE(m->samples.empty()) << name;  // read as it plays, not up front
    EXPECT_EQ(m->sampleRate, 44100);
    EXPECT_EQ(m->channels, 1);
    EXPECT_EQ(m->frames(), 32 * 44100) << name;  // whole bars: the loop is exact
    EXPECT_EQ(m->streamPath.substr(m->streamPath.size() - 4), ".ogg") << name;
  }
  // A short sound is decoded whole.
  eng::AudioClipPtr btn = eng::LoadAudioClip("sounds/btn");
  EXPECT_FALSE(btn->streamed());
  EXPECT_FALSE(btn->samples.empty());
}

TEST(Ogg, TheSilentDeviceLoopsAndEndsMusicAtItsLength) {
  eng::AudioClipPtr m = eng::LoadAudioClip("sounds/music_menu");
  eng::SilentAudioDevice d;
  eng::VoiceId loop = d.Play(m, 1, true, 31.5f);
  eng::VoiceId once = d.Play(m, 1, false, 31.5f);
  d.Update(0.1f);  // the frame they start in
  d.Update(0.25f);
  EXPECT_NEAR(d.Position(loop), 31.75f, 1e-4);
  d.Update(0.5f);
  EXPECT_NEAR(d.Position(loop), 0.25f, 1e-3);
  EXPECT_EQ(d.State(once), eng::VoiceState::None);
}

TEST(Ogg, TheSdlDeviceDecodesALoopOnceWhenItStartsAndPlaysItFromWhereItsClockIs) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::Log::SetEcho(false);
  eng::Log::Clear();
  std::string error;
  std::unique_ptr<eng::AudioDevice> d = eng::CreateSdlAudioDevice(error);
  ASSERT_TRUE(d) << error;
  // Frames of 10 ms until a mixer channel plays (the decode runs beside the game), at most 5 s.
  auto frames = [&](eng::VoiceId v) {
    int n = 0;
    while (Mix_Playing(-1) == 0 && n < 500) {
      d->Update(0.01f);
      ++n;
      SDL_Delay(10);
    }
    EXPECT_TRUE(d->IsPlaying(v));
    return n;
  };
  eng::AudioClipPtr game = eng::LoadAudioClip("sounds/music_game");
  eng::VoiceId v = d->Play(game, 1, true, 2.0f);
  d->Pause(v);
  d->Update(0.5f);
  EXPECT_NEAR(d->Position(v), 2.0f, 1e-4) << "paused while it decodes: its clock stands";
  d->Resume(v);
  const int waited = frames(v);
  EXPECT_LT(waited, 500) << "the decoded loop never started";
  EXPECT_FALSE(Mix_PlayingMusic()) << "played from memory, not streamed";
  EXPECT_NEAR(d->Position(v), 2.0f + 0.01f * waited, 1e-3) << "its clock ran on while it decoded";
  d->Pause(v);
  EXPECT_EQ(Mix_Paused(-1), 1);
  d->Resume(v);
  d->Stop(v);
  EXPECT_EQ(Mix_Playing(-1), 0);

  // Started again, the decoded copy plays at once; the other loop decodes anew.
  v = d->Play(game, 1, true);
  EXPECT_GT(Mix_Playing(-1), 0);
  d->Stop(v);
  eng::VoiceId menu = d->Play(eng::LoadAudioClip("sounds/music_menu"), 1, false);
  frames(menu);
  d->Stop(menu);
  for (auto& l : eng::Log::Lines()) EXPECT_FALSE(l.error) << l.text;
  d.reset();
  eng::Log::SetEcho(true);
}

TEST(Ogg, RefusesWhatIsNotOggVorbisAndKeepsWhatACutFileHolds) {
  const std::vector<uint8_t> music = PackagedBytes("sounds/music_game.ogg");
  ASSERT_GT(music.size(), 10000u);

  std::vector<uint8_t> opus = music;  // an Ogg stream of another codec
  std::memcpy(opus.data() + 28, "OpusHead", 8);
  std::vector<uint8_t> headersOnly(music.begin(), music.begin() + 58 + 30);  // the first page, a bit more
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  } refused[] = {
      {"empty", {}, "not an Ogg file"},
      {"a WAV", PackagedBytes("sounds/btn"), "not an Ogg file"},
      {"another codec", opus, "not Vorbis"},
      {"only the headers", headersOnly, "cut short before its audio"},
  };
  for (auto& c : refused) {
    AudioClip clip;
    std::string err;
    EXPECT_FALSE(eng::ReadOggVorbisInfo(c.bytes, clip, err)) << c.what;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
  }

  std::vector<uint8_t> half(music.begin(), music.begin() + static_cast<std::ptrdiff_t>(music.size() / 2));
  AudioClip clip;
  std::string err;
  eng::Log::SetEcho(false);
  ASSERT_TRUE(eng::ReadOggVorbisInfo(half, clip, err)) << err;
  eng::Log::SetEcho(true);
  EXPECT_GT(clip.length(), 8.0f);
  EXPECT_LT(clip.length(), 24.0f);
}

}  // namespace

namespace {
// A loop decoded whole (on its thread) and in shares (an effect in the browser's idle time)
// is the same sound: one decoder serves both.
TEST(Ogg, DecodedWholeOrInSharesTheSamplesAreTheSame) {
  if (!eng::CanDecodeMusic()) GTEST_SKIP() << "no Ogg decoder in this build";
  std::string path;
  ASSERT_TRUE(eng::Assets().Find("sounds/music_menu.ogg", path));
  const eng::DecodedMusic whole = eng::DecodeOggFile(path);
  ASSERT_EQ(whole.error, "");
  ASSERT_GT(whole.rate, 0);
  ASSERT_FALSE(whole.samples.empty());
  std::unique_ptr<eng::OggInPieces> pieces = eng::OggInPieces::Open(PackagedBytes("sounds/music_menu.ogg"));
  ASSERT_NE(pieces, nullptr);
  int shares = 1;
  while (!pieces->Decode(0.0)) ++shares;
  const eng::DecodedMusic parts = pieces->Take();
  EXPECT_GT(shares, 1);
  EXPECT_EQ(parts.rate, whole.rate);
  EXPECT_EQ(parts.channels, whole.channels);
  EXPECT_EQ(parts.samples, whole.samples);
  EXPECT_NE(eng::DecodeOggFile(path + ".missing").error, "");
}
}  // namespace
