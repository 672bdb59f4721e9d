// Sprites are decoded when first needed; their size is known from the file's header at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/render/SpriteLoader.h"
#include "platform/render/Texture.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Files.h"
#include "platform/storage/TestTempDir.h"

namespace {
using namespace eng;

class SpriteLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    before_ = Assets().Root();
    Assets().SetRoot(dir.path() + "/");
    ClearSpriteCache();
  }
  void TearDown() override {
    ClearSpriteCache();
    Assets().SetRoot(before_);
    Log::SetEcho(true);
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string error;
    const std::string path = dir / name;
    ASSERT_TRUE(files::CreateDirectory(files::ParentPath(path), error)) << error;
    ASSERT_TRUE(files::WriteAllBytes(path, bytes.data(), bytes.size(), error)) << error;
  }
  static std::vector<uint8_t> Png(int w, int h, Color32 c) {
    Image img(w, h);
    img.Fill(c);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(EncodePng(img, out, error)) << error;
    return out;
  }
  Engine engine;  // sprites are loaded into an engine, and leave with it
  bctest::TempDir dir;
  std::string before_;
};

TEST_F(SpriteLoaderTest, ASpriteIsDecodedWhenFirstNeeded) {
  Put("sprites/panel.png", Png(30, 20, {10, 20, 30, 255}));
  auto tex = LoadTexture("sprites/panel");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 30);
  EXPECT_EQ(tex->height(), 20);
  EXPECT_FALSE(tex->decoded());
  // Asking for a pixel is what triggers decoding, so the check that nothing is decoded yet has to
  // stand before this line.
  EXPECT_EQ(tex->GetPixel(29, 19), (Color32{10, 20, 30, 255}));
  EXPECT_TRUE(tex->decoded());
  EXPECT_EQ(LoadTexture("sprites/panel"), tex);  // one texture per file
}

TEST_F(SpriteLoaderTest, PixelsLetGoAreDecodedAgainAlike) {
  Put("sprites/backdrop.png", Png(16, 16, {40, 50, 60, 255}));
  auto tex = LoadTexture("sprites/backdrop");
  EXPECT_EQ(tex->GetPixel(3, 3), (Color32{40, 50, 60, 255}));
  EXPECT_TRUE(tex->ReleasePixels());
  EXPECT_FALSE(tex->decoded());
  EXPECT_EQ(tex->GetPixel(15, 15), (Color32{40, 50, 60, 255}));
  EXPECT_FALSE(Texture::Create(Image(2, 2))->ReleasePixels());  // nothing to decode them from
}

TEST_F(SpriteLoaderTest, ABrokenSpriteShowsThePlaceholderAtItsSize) {
  std::vector<uint8_t> bytes = Png(24, 16, {1, 2, 3, 255});
  // PNG has 8 bytes of signature and 25 of IHDR chunk, 33 in all, so 7 bytes of the next chunk
  // remain.
  bytes.resize(40);  // the header survives, the pixels do not
  Put("sprites/broken.png", bytes);
  auto tex = LoadTexture("sprites/broken");
  ASSERT_EQ(tex->width(), 24);
  ASSERT_EQ(tex->height(), 16);
  const Image& img = tex->image();
  ASSERT_EQ(img.width(), 24);
  ASSERT_EQ(img.height(), 16);
  // The picture was filled with 1, 2, 3, so magenta can only come from the placeholder.
  bool magenta = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x) magenta |= img.GetPixel(x, y) == Color32{255, 0, 255, 255};
  EXPECT_TRUE(magenta);
}

// Sprites replaced by 4096 x 2048 pictures took a level run to 733 MB: each is refused by its
// header, naming the file, and so is one that would take all of them past the budget.
TEST_F(SpriteLoaderTest, TooLargeSpritesAndTooManyLargeOnesAreRefusedByName) {
  std::vector<uint8_t> huge = Png(8, 8, {1, 2, 3, 255});
  huge[16] = 0, huge[17] = 0, huge[18] = 0x10, huge[19] = 0, huge[20] = 0, huge[21] = 0, huge[22] = 0x08, huge[23] = 0;
  Put("sprites/huge.png", huge);
  Log::Clear();
  auto tex = LoadTexture("sprites/huge");
  EXPECT_LE(tex->width(), 64);
  EXPECT_TRUE(Log::Contains("cannot load the image sprites/huge: it is 4096 x 2048 pixels; a sprite may have at most "
                            "2048 x 2048", true));
  // 2048 x 2048 is allowed, 16 MB each: the budget of 128 MB takes eight.
  std::vector<uint8_t> big = huge;
  big[18] = 0x08, big[22] = 0x08;
  int refused = 0;
  for (int i = 0; i < 9; ++i) {
    Put("sprites/big" + std::to_string(i) + ".png", big);
    Log::Clear();
    LoadTexture("sprites/big" + std::to_string(i));
    refused += Log::Contains("would take more than 128 MB", true);
  }
  EXPECT_EQ(refused, 1);
}

TEST_F(SpriteLoaderTest, OtherImagesAreReadAtOnce) {
  Put("levels/1.png", Png(8, 12, {255, 0, 0, 255}));
  auto tex = LoadTexture("levels/1");
  // No pixel has been asked for yet: outside sprites/ the load itself decodes.
  EXPECT_TRUE(tex->decoded());
  EXPECT_EQ(tex->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
}

TEST(DeferredTexture, NeverTakesASizeOtherThanPromised) {
  // The callback returns 3 x 3 against a declared 5 x 7. Callers may already have used the
  // declared size, so the image has to keep it.
  auto tex = Texture::Deferred(5, 7, [] { return Image(3, 3); }, "odd");
  EXPECT_EQ(tex->image().width(), 5);
  EXPECT_EQ(tex->image().height(), 7);
}

}  // namespace

// The browser brings the game's sprites after the first screen: a sprite loaded (and drawn)
// from the stand-in before its file arrives shows the real picture once it has, and a new
// version tells the renderers and the screen; one still on its way is left alone.
TEST_F(SpriteLoaderTest, ASpriteLoadedBeforeItsFileArrivedIsDecodedAgainOnArrival) {
  Put("sprites/fx.png", Png(8, 4, {0, 0, 0, 0}));  // the stand-in: the same size, transparent
  Put("sprites/late.png", Png(2, 2, {0, 0, 0, 0}));
  Assets().ExpectLater({"sprites/fx.png", "sprites/late.png"});
  auto fx = LoadTexture("sprites/fx");
  auto late = LoadTexture("sprites/late");
  EXPECT_EQ(fx->GetPixel(7, 3), (Color32{0, 0, 0, 0}));
  const uint32_t version = fx->version();

  Put("sprites/fx.png", Png(8, 4, {200, 30, 40, 255}));
  Assets().ExpectLater({"sprites/late.png"});
  ReloadArrivedSprites();
  EXPECT_GT(fx->version(), version);
  EXPECT_EQ(fx->GetPixel(7, 3), (Color32{200, 30, 40, 255}));
  EXPECT_EQ(late->GetPixel(1, 1), (Color32{0, 0, 0, 0}));

  Put("sprites/late.png", Png(2, 2, {1, 2, 3, 255}));
  Assets().Arrived();
  ReloadArrivedSprites();
  EXPECT_EQ(late->GetPixel(1, 1), (Color32{1, 2, 3, 255}));
}
