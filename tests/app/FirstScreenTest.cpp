// The browser draws its first screen a part a frame behind the loading screen: pictures
// decoded one at a time, then the items a few at a time over the ones before. What it shows
// in the end is the frame drawn at once, and the game's clock waits for it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/FirstScreen.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/image/Image.h"
#include "platform/render/DrawList.h"

namespace {
using namespace eng;

// A picture of `w` x `h` in bands of colour, decoded when first needed (counted).
std::shared_ptr<Texture> Picture(int w, int h, uint8_t tone, int& decodes) {
  return Texture::Deferred(
      w, h,
      [w, h, tone, &decodes] {
        ++decodes;
        Image img(w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color32{static_cast<uint8_t>(tone + x), static_cast<uint8_t>(y * 3), tone, 255});
        return img;
      },
      "picture");
}

DrawItem Sprite(const Texture& t, float x, float y, float w, float h) {
  DrawItem d;
  d.texture = &t;
  d.src = {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
  d.pos = {x, y};
  d.size = {w, h};
  return d;
}

TEST(FirstScreen, DrawsInPartsWhileTheClockWaitsAndEndsWithTheWholeFrame) {
  int decodes = 0;
  auto backdrop = Picture(54, 96, 40, decodes);
  auto logo = Picture(30, 10, 90, decodes);
  auto button = Picture(16, 16, 160, decodes);
  DrawList list;
  list.Add(Sprite(*backdrop, 540, 960, 1080, 1920));
  list.Add(Sprite(*logo, 540, 300, 900, 300));
  for (int i = 0; i < 4; ++i) list.Add(Sprite(*button, 540, 900 + 250.0f * i, 700, 200));
  DrawItem label;
  label.kind = DrawItem::Kind::Solid;
  label.rect = {100, 1700, 880, 120};
  label.color = Color{0.2f, 0.8f, 0.3f, 1};
  list.Add(label);
  list.Sort();

  auto inner = std::make_unique<HeadlessBackend>(108, 192);
  HeadlessBackend* window = inner.get();
  int shownCalls = 0;
  // No time to spare: each frame does the least it can, one picture or one part.
  bubble::FirstScreen first(std::move(inner), [&] { ++shownCalls; }, 0.0);
  std::vector<InputEvent> events;
  long frame = 0;
  first.PollEvents(frame++, events);
  const double frozen = first.NowSeconds();
  int frames = 0;
  while (!first.shown() && frames < 50) {
    EXPECT_TRUE(first.LastFrameChanged()) << "the loop keeps going while the screen is drawn";
    EXPECT_FALSE(first.WaitForInput(1.0)) << "and never sleeps";
    first.Present(list);
    first.PollEvents(frame++, events);
    if (!first.shown()) {
      EXPECT_EQ(first.NowSeconds(), frozen) << "the clock waits for the first screen";
    }
    ++frames;
  }
  ASSERT_TRUE(first.shown());
  EXPECT_EQ(shownCalls, 1);
  EXPECT_EQ(decodes, 3) << "each picture decoded once";
  // One frame for the scene's start, one a picture, then parts (the backdrop is one), then the whole.
  EXPECT_EQ(frames, 1 + 3 + 2 + 1);
  first.Present(list);
  first.PollEvents(frame++, events);
  EXPECT_GT(first.NowSeconds(), frozen) << "then the clock goes on";
  EXPECT_LT(first.NowSeconds() - frozen, 0.05) << "from where it stood";

  HeadlessBackend direct(108, 192);
  direct.Present(list);
  Image parts, whole;
  ASSERT_TRUE(window->CaptureImage(parts));
  ASSERT_TRUE(direct.CaptureImage(whole));
  ASSERT_EQ(parts.width(), whole.width());
  ASSERT_EQ(parts.height(), whole.height());
  int differing = 0;
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) differing += !(parts.GetPixel(x, y) == whole.GetPixel(x, y));
  EXPECT_EQ(differing, 0);
}

}  // namespace
