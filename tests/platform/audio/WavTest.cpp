/*
 * Checks WAV decoding and the loading of clips by name. Small helpers assemble WAV bytes in
 * memory, so the decoding tests choose the format fields and sample data without touching the
 * disk. The last two tests go through LoadAudioClip instead, which depends on state shared across
 * the process: the asset root, the clip cache and the log. The final test therefore redirects the
 * root to a temporary directory, then restores it and empties the cache at its end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "../storage/TestTempDir.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/storage/Assets.h"

namespace {

using eng::AudioClip;

// Low byte first, as RIFF stores numbers: 22050 (0x5622) becomes 0x22, 0x56. Bits above the lowest
// 16 are dropped.
void Put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A WAV file with the given format fields and raw data bytes.
std::vector<uint8_t> Wav(unsigned format, unsigned channels, uint32_t rate, unsigned bits,
                         const std::vector<uint8_t>& data, bool withData = true) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  Put32(b, 0);  // readers must not trust this
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * bits / 8);
  // Bytes per frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  Tag(b, "LIST");  // an odd-sized chunk before the data: its pad byte must be skipped
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});
  if (withData) {
    Tag(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
  }
  return b;
}

TEST(Wav, Decodes16BitStereoAndWidens8Bit) {
  AudioClip c;
  std::string err;
  // Two stereo frames and one stray byte (a partial frame, dropped).
  ASSERT_TRUE(eng::DecodeWav(Wav(1, 2, 22050, 16, {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f, 0x09}), c, err)) << err;
  EXPECT_EQ(c.channels, 2);
  EXPECT_EQ(c.sampleRate, 22050);
  // Byte pairs are little-endian signed values, left before right: 00 80 is -32768 and ff 7f is
  // 32767.
  EXPECT_EQ(c.samples, (std::vector<int16_t>{1, -1, -32768, 32767}));
  EXPECT_EQ(c.frames(), 2);

  AudioClip e;
  ASSERT_TRUE(eng::DecodeWav(Wav(1, 1, 8000, 8, {0, 128, 255}), e, err)) << err;
  // 8-bit WAV samples are unsigned with silence at 128, so each widens as (v - 128) * 256: 255
  // gives 127 * 256 = 32512.
  EXPECT_EQ(e.samples, (std::vector<int16_t>{-32768, 0, 32512}));
  EXPECT_FLOAT_EQ(e.length(), 3.0f / 8000);
}

TEST(Wav, RefusesWhatItCannotPlayWithAClearReason) {
  std::vector<uint8_t> truncated = Wav(1, 1, 44100, 16, {1, 2, 3, 4});
  // The size field still says 4 while only 2 bytes remain.
  truncated.pop_back();  // the data chunk now claims more than the file holds
  truncated.pop_back();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"empty", {}, "not a WAV"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV"},
      {"float samples", Wav(3, 1, 44100, 32, {0, 0, 0, 0}), "only PCM"},
      {"24-bit", Wav(1, 1, 44100, 24, {0, 0, 0}), "24 bits"},
      {"no channels", Wav(1, 0, 44100, 16, {}), "channel count 0"},
      {"no data chunk", Wav(1, 1, 44100, 16, {}, false), "no data"},
      {"cut short", truncated, "past the end"},
  };
  for (auto& c : cases) {
    AudioClip clip;
    std::string err;
    EXPECT_FALSE(eng::DecodeWav(c.bytes, clip, err)) << c.what;
    // Matches only a fragment of the message, so the rest of its wording may change freely.
    EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
  }
}

TEST(Wav, PackagedSoundLoadsOnceFromTheCache) {
  eng::AudioClipPtr a = eng::LoadAudioClip("sounds/btn");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "btn");
  EXPECT_EQ(a->sampleRate, 44100);
  EXPECT_NEAR(a->length(), 0.08f, 0.005f);
  // Comparing addresses proves sharing, because a still holds the first clip and its address
  // cannot be reused.
  EXPECT_EQ(a.get(), eng::LoadAudioClip("sounds/btn").get());
}

TEST(Wav, BrokenOrMissingFileLogsOnceAndGivesASilentClip) {
  bctest::TempDir dir;
  std::filesystem::create_directories(dir / "sounds");
  std::ofstream(dir / "sounds/broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
  std::ofstream(dir / "sounds/garbage.ogg", std::ios::binary) << "these bytes are no music";
  const std::string oldRoot = eng::Assets().Root();
  eng::Assets().SetRoot(dir.path());
  eng::Log::SetEcho(false);
  // Drops earlier lines so the error count below covers this test alone.
  eng::Log::Clear();

  for (const char* name : {"sounds/broken", "sounds/nothing_here", "sounds/garbage"}) {
    eng::AudioClipPtr c = eng::LoadAudioClip(name);
    // The repeated load must add no second error: six calls over three names leave three errors.
    eng::LoadAudioClip(name);
    ASSERT_TRUE(c) << name;
    EXPECT_TRUE(c->empty()) << name;
    EXPECT_EQ(c->length(), 0.0f);
  }
  int errors = 0;
  for (auto& l : eng::Log::Lines()) errors += l.error;
  EXPECT_EQ(errors, 3);
  EXPECT_TRUE(eng::Log::Contains("sound 'sounds/broken' is not playable", true));
  EXPECT_TRUE(eng::Log::Contains("sound 'sounds/garbage' is not playable: not an Ogg file (no OggS page)", true));
  EXPECT_TRUE(eng::Log::Contains("sound 'sounds/nothing_here' could not be read", true));

  eng::Assets().SetRoot(oldRoot);
  // Keeps the silent clips cached under these names from reaching later tests.
  eng::ClearAudioClipCache();
  eng::Log::SetEcho(true);
}

}  // namespace
