// Drawing only what changed must give exactly the pixels of a full redraw: the real game's
// scenes, scripted, are drawn both ways every frame and compared pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/image/Image.h"
#include "platform/render/DamageTracker.h"
#include "platform/sdl/SdlDrawListRenderer.h"
#include "platform/storage/Assets.h"
#include "platform/storage/TestTempDir.h"

namespace {
using namespace eng;

// The headless backend draws what changed; beside it a second software renderer redraws the
// whole frame every time, and the two images must agree.
class TwinBackend : public HeadlessBackend {
 public:
  TwinBackend(int w, int h) : HeadlessBackend(w, h), w_(w), h_(h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    full_ = std::make_unique<SdlDrawListRenderer>(renderer_, surface_);
  }
  ~TwinBackend() override {
    full_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void Present(const DrawList& list) override {
    HeadlessBackend::Present(list);
    full_->Draw(list, w_, h_);
    SDL_RenderFlush(renderer_);
    Image partial;
    ASSERT_TRUE(CaptureImage(partial));
    ++frames;
    changedFrames += LastFrameChanged();
    SDL_LockSurface(surface_);
    int wrong = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        Color32 c = partial.GetPixel(x, y);
        if (c.r != p[0] || c.g != p[1] || c.b != p[2]) {
          if (wrong++ == 0) firstWrong = "frame " + std::to_string(frames) + " pixel " + std::to_string(x) + "," + std::to_string(y);
        }
      }
    SDL_UnlockSurface(surface_);
    if (wrong) ++wrongFrames;
  }
  int frames = 0, changedFrames = 0, wrongFrames = 0;
  std::string firstWrong;

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawListRenderer> full_;
};

struct Scripted {
  const char* name;
  const char* scene;
  int width, height;
  int frames;
  // frame, event type, x, y in reference pixels
  std::vector<std::tuple<long, InputEvent::Type, float, float>> input;
};

class DamageDrawTest : public ::testing::TestWithParam<Scripted> {};

TEST_P(DamageDrawTest, EveryFrameEqualsAFullRedraw) {
  const Scripted& s = GetParam();
  Log::SetEcho(false);
  bctest::TempDir dir;
  Assets().SetRoot(BC_SOURCE_ASSET_DIR);
  Application::SetPersistentDataPath(dir.path());
  Application::SetDataPath(dir.path());
  {
    Engine engine;
    TwinBackend backend(s.width, s.height);
    engine.SetBackend(&backend);
    bubble::GameSetup setup;
    std::string error;
    ASSERT_TRUE(bubble::SetUpGame({}, setup, error)) << error;
    ASSERT_TRUE(engine.LoadSceneNow(s.scene));
    for (auto& [frame, type, x, y] : s.input) {
      InputEvent e;
      e.type = type;
      e.pos = {x, y};
      backend.InjectAt(frame, e);
    }
    for (int i = 0; i < s.frames; ++i) engine.Step();
    EXPECT_EQ(backend.wrongFrames, 0) << "first wrong: " << backend.firstWrong;
    EXPECT_EQ(backend.frames, s.frames);
    // Not a full redraw in disguise: some frames change nothing or little.
    EXPECT_GT(backend.changedFrames, 0);
    bubble::ShutDownGame();
  }
  Audio::SetDevice(nullptr);
  Application::SetPersistentDataPath("");
  Application::SetDataPath("");
  Log::SetEcho(true);
}

using T = InputEvent::Type;
// Odd output sizes make the letterbox scale a fraction, which is where rounding would show.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DamageDrawTest,
    ::testing::Values(
        // The menu's entrance, its drifting background, a press on Play and the level list.
        Scripted{"MenuToLevelList", "MainMenu", 301, 535, 260,
                 {{150, T::MouseMove, 540, 870}, {150, T::MouseDown, 540, 870}, {152, T::MouseUp, 540, 870}}},
        // A level: aiming drags the guide, shots fly, bounce, land and burst.
        Scripted{"AimAndFire", "LevelBased", 257, 463, 420,
                 {{100, T::MouseDown, 540, 1300}, {110, T::MouseMove, 300, 1000}, {120, T::MouseMove, 200, 900},
                  {130, T::MouseUp, 200, 900}, {220, T::MouseDown, 540, 1300}, {230, T::MouseMove, 800, 900},
                  {240, T::MouseUp, 800, 900}, {320, T::MouseDown, 540, 1300}, {325, T::MouseMove, 560, 800},
                  {330, T::MouseUp, 560, 800}}},
        // Landscape: letterboxed left and right.
        Scripted{"LandscapeMenu", "MainMenu", 400, 240, 120, {}}),
    [](const ::testing::TestParamInfo<Scripted>& i) { return std::string(i.param.name); });

// The tracker itself: nothing changed means nothing to redraw; a move damages where the item
// was and where it is; a change of order redraws one of the two (where they could overlap).
TEST(DamageTracker, ReportsWhereItemsWereAndAre) {
  DamageTracker t;
  DrawList list;
  DrawItem a;
  a.kind = DrawItem::Kind::Solid;
  a.rect = {10, 10, 20, 20};
  list.Add(a);
  DrawItem b = a;
  b.rect = {100, 100, 10, 10};
  list.Add(b);
  std::vector<PixelRect> bounds{{10, 10, 20, 20}, {100, 100, 10, 10}};
  ASSERT_EQ(t.Update(list, bounds, 200, 200).size(), 1u);  // the first frame is whole
  EXPECT_EQ(t.damage()[0], (PixelRect{0, 0, 200, 200}));
  EXPECT_TRUE(t.Update(list, bounds, 200, 200).empty());

  DrawList moved;
  moved.Add(a);
  DrawItem b2 = b;
  b2.rect = {150, 100, 10, 10};
  moved.Add(b2);
  const auto& d = t.Update(moved, {{10, 10, 20, 20}, {150, 100, 10, 10}}, 200, 200);
  ASSERT_EQ(d.size(), 2u);  // 40 px apart: two rectangles, not one box
  EXPECT_EQ(d[0], (PixelRect{100, 100, 10, 10}));
  EXPECT_EQ(d[1], (PixelRect{150, 100, 10, 10}));

  DrawList swapped;
  swapped.Add(b2);
  swapped.Add(a);
  const auto& s = t.Update(swapped, {{150, 100, 10, 10}, {10, 10, 20, 20}}, 200, 200);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0], (PixelRect{10, 10, 20, 20}));

  DrawList recoloured;
  DrawItem b3 = b2;
  b3.color = Color(1, 0, 0, 1);
  recoloured.Add(b3);
  recoloured.Add(a);
  const auto& c = t.Update(recoloured, {{150, 100, 10, 10}, {10, 10, 20, 20}}, 200, 200);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0], (PixelRect{150, 100, 10, 10}));
}

// How far things moved is what tells a slow drift (the frame loop may run fewer frames for it)
// from the rest; anything but a move or a resize is not a step at all.
TEST(DamageTracker, SaysHowFarThingsMovedWhenMovingWasAllTheyDid) {
  DrawItem a;
  a.kind = DrawItem::Kind::Solid;
  a.rect = {10, 10, 20, 20};
  DrawItem b = a;
  b.rect = {100, 100, 10, 10};
  auto frame = [](std::initializer_list<DrawItem> items) {
    DrawList l;
    for (const DrawItem& d : items) l.Add(d);
    return l;
  };
  auto boundsOf = [](const DrawList& l) {
    std::vector<PixelRect> r;
    for (const DrawItem& d : l.items())
      r.push_back({static_cast<int>(d.rect.x), static_cast<int>(d.rect.y), static_cast<int>(d.rect.w),
                   static_cast<int>(d.rect.h)});
    return r;
  };
  DrawItem nudged = b, grown = b, recoloured = b;
  nudged.rect.x += 1;
  grown.rect = {98, 99, 13, 11};
  recoloured.color = Color(1, 0, 0, 1);
  struct Case {
    const char* what;
    DrawList next;
    int step;
  };
  for (const Case& c : {Case{"a pixel's nudge", frame({a, nudged}), 1}, Case{"a growth", frame({a, grown}), 2},
                        Case{"a new colour", frame({a, recoloured}), DamageTracker::kNotJustMoves},
                        Case{"an item gone", frame({a}), DamageTracker::kNotJustMoves},
                        Case{"an item more", frame({a, b, nudged}), DamageTracker::kNotJustMoves},
                        Case{"nothing", frame({a, b}), 0}}) {
    DamageTracker t;
    const DrawList first = frame({a, b});
    t.Update(first, boundsOf(first), 200, 200);
    EXPECT_EQ(t.largestStep(), DamageTracker::kNotJustMoves) << "the first frame is whole";
    if (t.Unchanged(c.next, 200, 200, nullptr)) {
      EXPECT_EQ(t.largestStep(), 0) << c.what;
      continue;
    }
    t.Update(c.next, boundsOf(c.next), 200, 200);
    EXPECT_EQ(t.largestStep(), c.step) << c.what;
  }
}

TEST(DamageTracker, ManySmallChangesBecomeAFewRectangles) {
  DamageTracker t;
  DrawList before, after;
  std::vector<PixelRect> b0, b1;
  for (int i = 0; i < 40; ++i) {
    DrawItem d;
    d.kind = DrawItem::Kind::Solid;
    d.rect = {static_cast<float>(i * 25), static_cast<float>((i * 37) % 490), 4, 4};
    before.Add(d);
    b0.push_back({i * 25, (i * 37) % 490, 4, 4});
    d.rect.x += 1;
    after.Add(d);
    b1.push_back({i * 25 + 1, (i * 37) % 490, 4, 4});
  }
  t.Update(before, b0, 1000, 500);
  const auto& d = t.Update(after, b1, 1000, 500);
  EXPECT_LE(d.size(), DamageTracker::kMaxRects);
  for (int i = 0; i < 40; ++i) {
    bool covered = false;
    for (auto& r : d) covered |= r.Intersect(b1[i]) == b1[i] && r.Intersect(b0[i]) == b0[i];
    EXPECT_TRUE(covered) << i;
  }
}

TEST(DamageTracker, ABlockOfItemsAppearingDamagesOnlyItself) {
  // A guide of 30 dots appears between the board and the launcher: only the dots are damage,
  // not everything drawn after them.
  auto solid = [](float x, float y) {
    DrawItem d;
    d.kind = DrawItem::Kind::Solid;
    d.rect = {x, y, 10, 10};
    return d;
  };
  DrawList before, after;
  std::vector<PixelRect> b0, b1;
  for (int i = 0; i < 20; ++i) {
    before.Add(solid(static_cast<float>(i * 20), 0));
    b0.push_back({i * 20, 0, 10, 10});
  }
  after = before;
  b1 = b0;
  DrawList with;
  std::vector<PixelRect> bw;
  for (int i = 0; i < 10; ++i) with.Add(before.items()[i]), bw.push_back(b0[i]);
  for (int k = 0; k < 30; ++k) {
    with.Add(solid(static_cast<float>(k * 12), 300));
    bw.push_back({k * 12, 300, 10, 10});
  }
  for (int i = 10; i < 20; ++i) with.Add(before.items()[i]), bw.push_back(b0[i]);
  DamageTracker t;
  t.Update(before, b0, 400, 400);
  const auto& d = t.Update(with, bw, 400, 400);
  ASSERT_FALSE(d.empty());
  for (const PixelRect& r : d) EXPECT_GE(r.y, 300) << r.x << "," << r.y << " " << r.w << "x" << r.h;
  // And gone again.
  const auto& g = t.Update(before, b0, 400, 400);
  ASSERT_FALSE(g.empty());
  for (const PixelRect& r : g) EXPECT_GE(r.y, 300);
}

TEST(DamageTracker, ManyScatteredChangesDoNotBecomeTheirBoundingBox) {
  // Bubbles falling all over the screen: 60 of them move, each to one side of the screen or
  // the other. The damage covers every old and new place and stays far below the screen.
  DrawList before, after;
  std::vector<PixelRect> b0, b1;
  for (int i = 0; i < 60; ++i) {
    DrawItem d;
    d.kind = DrawItem::Kind::Solid;
    const int x = (i % 2) ? 10 + (i % 5) * 6 : 480 - (i % 5) * 6, y = 15 * i;
    d.rect = {static_cast<float>(x), static_cast<float>(y), 30, 30};
    before.Add(d);
    b0.push_back({x, y, 30, 30});
    d.rect.y += 4;
    after.Add(d);
    b1.push_back({x, y + 4, 30, 30});
  }
  DamageTracker t;
  t.Update(before, b0, 540, 960);
  const auto& d = t.Update(after, b1, 540, 960);
  EXPECT_LE(d.size(), DamageTracker::kMaxRects);
  int64_t area = 0;
  for (const PixelRect& r : d) area += r.Area();
  EXPECT_LT(area, 540 * 960 / 3);
  for (int i = 0; i < 60; ++i) {
    for (const PixelRect& want : {b0[i], b1[i]}) {
      int64_t covered = 0;  // the rectangles do not overlap, so their parts add up
      for (const PixelRect& r : d) covered += r.Intersect(want).Area();
      EXPECT_GE(covered, want.Area()) << i;
    }
  }
}

}  // namespace
