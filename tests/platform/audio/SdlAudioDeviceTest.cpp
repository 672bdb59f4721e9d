#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace {

using namespace eng;

// On SDL's dummy driver: no sound card needed and nothing waits for real time. What the
// mixer itself does after a clip ends is covered by the platform notes, not here.
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEcho(false);
    std::string error;
    device = CreateSdlAudioDevice(error);
    ASSERT_TRUE(device) << error;
  }
  void TearDown() override {
    device.reset();
    Log::SetEcho(true);
  }
  std::unique_ptr<AudioDevice> device;
};

TEST_F(SdlAudio, VoicesPauseResumeStopAndKeepTime) {
  AudioClipPtr music = LoadAudioClip("sounds/music_menu");
  ASSERT_FALSE(music->empty());
  VoiceId v = device->Play(music, 0.5f, true, 1.0f);
  EXPECT_EQ(device->State(v), VoiceState::Playing);
  EXPECT_FLOAT_EQ(device->Position(v), 1.0f);
  device->Update(0.1f);  // the frame it started in
  device->Update(0.25f);
  EXPECT_NEAR(device->Position(v), 1.25f, 1e-5);
  device->Pause(v);
  device->Update(3.0f);
  EXPECT_EQ(device->State(v), VoiceState::Paused);
  EXPECT_NEAR(device->Position(v), 1.25f, 1e-5);
  device->Resume(v);
  device->SetVolume(v, 2.0f);
  EXPECT_EQ(device->Volume(v), 1.0f);
  device->Stop(v);
  EXPECT_EQ(device->State(v), VoiceState::None);
  EXPECT_EQ(device->played(), std::vector<std::string>{"music_menu"});
}

TEST_F(SdlAudio, ManyOverlappingVoicesAndEmptyClips) {
  AudioClipPtr pop = LoadAudioClip("sounds/pop");
  std::vector<VoiceId> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(device->Play(pop, 1, false));  // more than the first channels
  for (VoiceId id : ids) EXPECT_TRUE(device->IsPlaying(id));
  EXPECT_FALSE(Log::Contains("no free sound channel", true));

  VoiceId silent = device->Play(std::make_shared<AudioClip>(), 1, false);
  EXPECT_NE(silent, 0u);
  device->Update(0.01f);
  EXPECT_EQ(device->State(silent), VoiceState::None);
  device->StopAll();
  EXPECT_TRUE(device->Voices().empty());
}

}  // namespace
