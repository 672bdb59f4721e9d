/*
 * Checks particle systems from emission to pixels: counts and colours over a lifetime, scheduled
 * bursts, repeatable randomness, the draw list and a rendered image. MakeBurst sets up a system
 * that emits nothing until the test calls Play, so a test can still change any field; Frames then
 * ages the particles by 1/60 s a frame. Tests that draw also need MakeCamera, and those that
 * depend on random values seed the generator before Play.
 */
#include <cstdlib>
#include <string>

#include "platform/anim/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/image/Image.h"
#include "platform/image/Png.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ParticleSystemTest : public EngineTest {
 protected:
  // The defaults the tests rely on: a 0.5 s life, speeds from 2 to 3, a start alpha of 0.5, and a
  // gradient from transparent red to opaque blue.
  ParticleSystem* MakeBurst(int count) {
    GameObject* fx = GameObject::Create("BurstFX");
    fx->transform().SetPosition({1, 2});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->emitCount = count;
    ps->startLifetime = 0.5f;
    ps->startSpeed = {2, 3};
    ps->startColor = Color(1, 1, 1, 0.5f);
    ps->colorOverLifetime = Gradient({{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}}, {{1, 0}, {0, 1}});
    return ps;
  }
  void MakeCamera() { GameObject::Create("Main Camera")->AddComponent<Camera>()->gameObject()->tag = "MainCamera"; }
};

TEST_F(ParticleSystemTest, BurstFollowsTheGradientAndDiesAfterItsLifetime) {
  Random::Seed(1);
  ParticleSystem* ps = MakeBurst(8);
  ps->gravity = {0, -10};
  ps->Play();
  // Play emits the burst at once, before a frame has run.
  EXPECT_EQ(8, ps->particleCount());
  EXPECT_TRUE(ps->isPlaying());
  Frames(15);  // 0.25 s: half-way through their lives
  ASSERT_EQ(8, ps->particleCount());
  for (const Particle& p : ps->particles()) {
    // Half-way along the gradient red and blue are both 0.5 and alpha is 0.5, which the start
    // alpha of 0.5 halves to 0.25.
    Color c = ps->ColorOf(p);
    EXPECT_NEAR(0.5f, p.life01(), 1e-4f);
    EXPECT_NEAR(0.5f, c.r, 1e-4f);
    EXPECT_NEAR(0.5f, c.b, 1e-4f);
    EXPECT_NEAR(0.25f, c.a, 1e-4f);  // gradient alpha times the start colour's
    float speed = p.velocity.Length();
    EXPECT_GT(speed, 0.0f);
    // After 0.25 s gravity has taken 10 * 0.25 = 2.5 from a vertical speed of at most 3, leaving
    // 0.5 at most; the bound of 0.6 leaves a little room.
    EXPECT_LT(p.velocity.y, 3.0f - 2.4f);  // gravity has pulled every one down
  }
  // 31 frames are 0.517 s, just past the 0.5 s lifetime.
  Frames(16);
  EXPECT_EQ(0, ps->particleCount());
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, BurstListEmitsOnScheduleAndStopOrDisableEnds) {
  // A count of 0 leaves the burst list as the only source.
  ParticleSystem* ps = MakeBurst(0);
  // Long enough that no particle dies during the test and the counts only add up.
  ps->startLifetime = 5;
  // Listed out of order: the 3 come at the start, the 5 at 0.2 s, which is 12 frames in.
  ps->bursts = {{0.2f, 5}, {0.0f, 3}};
  ps->Play();
  EXPECT_EQ(3, ps->particleCount());
  Frames(6);
  EXPECT_EQ(3, ps->particleCount());
  Frames(6);
  EXPECT_EQ(8, ps->particleCount());
  EXPECT_FALSE(ps->isEmitting());
  // Playing again keeps the 8 alive and adds the 3 of the first burst, making 11. Stop cancels the
  // 5 due at 0.2 s, which the 20 frames would have reached.
  ps->Play();
  ps->Stop();  // the next burst never comes; the living go on
  Frames(20);
  EXPECT_EQ(11, ps->particleCount());
  ps->gameObject()->SetActive(false);  // back into the pool: nothing left over
  EXPECT_EQ(0, ps->particleCount());
}

TEST_F(ParticleSystemTest, SameSeedSameSparks) {
  // Each run seeds again, builds a new system and returns a copy of its particles, because the
  // system is destroyed before the results are compared.
  auto run = [&] {
    Random::Seed(42);
    ParticleSystem* ps = MakeBurst(6);
    ps->shapeRadius = 0.3f;
    ps->Play();
    Frames(3);
    std::vector<Particle> out = ps->particles();
    Destroy(ps->gameObject());
    Frames(1);
    return out;
  };
  std::vector<Particle> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  // The farthest a particle can be: the 0.3 spawn radius plus three frames at top speed, 3 * 3 /
  // 60 = 0.15.
  for (const Particle& p : a) EXPECT_LE(Vec2::Distance(p.position, {1, 2}), 0.3f + 3.0f * 3 / 60.0f + 1e-4f);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsASpriteInScreenPixels) {
  MakeCamera();
  ParticleSystem* ps = MakeBurst(4);
  ps->sprite = SolidSprite(Color32{255, 255, 255, 255}, 1);
  // Without speed the particles stay on the emitter, so their screen position is known exactly.
  ps->startSpeed = 0;
  ps->startSize = 0.5f;
  ps->SetSizeOverLifetime(1, 0);
  ps->sortingLayerName = "Foreground";
  ps->sortingOrder = 3;
  ps->Play();
  Frames(1);
  int sprites = 0;
  for (const DrawItem& d : engine->lastDrawList().items()) {
    // The layer and order given above pick out the particles from whatever else was drawn.
    if (d.kind != DrawItem::Kind::Sprite || d.sortKey != DrawList::Key(SortingLayers::IdOf("Foreground"), 3))
      continue;
    ++sprites;
    // World (1, 2) with 192 pixels a unit, from the centre of 1080 x 1920.
    EXPECT_NEAR(540 + 192, d.pos.x, 1e-2f);
    // Screen y grows downwards, so two units up are 384 pixels less.
    EXPECT_NEAR(960 - 384, d.pos.y, 1e-2f);
    // One frame is 1/30 of the 0.5 s life, and the size shrinks from 1 to 0 over it: 96 * 29 / 30
    // = 92.8 pixels.
    EXPECT_NEAR(0.5f * 192 * (1 - 1 / 30.0f), d.size.x, 1e-2f);
  }
  EXPECT_EQ(4, sprites);
}

TEST_F(ParticleSystemTest, ScreenshotOfABurst) {
  backend = std::make_unique<HeadlessBackend>(270, 480, true);
  // The assignment above freed the backend the engine was using, so the new one must be set before
  // anything runs.
  engine->SetBackend(backend.get());
  MakeCamera();
  Random::Seed(3);
  ParticleSystem* ps = MakeBurst(40);
  ps->transform().SetPosition({0, 0});
  ps->sprite = LoadSprite("sprites/particle", 100);
  ps->startLifetime = {0.8f, 1.2f};
  ps->startSize = {0.3f, 0.6f};
  ps->startColor = Color::White();
  ps->colorOverLifetime = Gradient{Color(1, 1, 0.3f, 1), Color(1, 0.3f, 0.1f, 0.8f), Color(0.6f, 0, 0.6f, 0)};
  ps->Play();
  // 0.3 s, well below the shortest lifetime of 0.8 s, so all 40 are still alive.
  Frames(18);
  Image img;
  ASSERT_TRUE(backend->CaptureImage(img));
  // Sparks spread round the centre, warm coloured over the dark background.
  int warm = 0;
  // A square of 200 pixels around the image centre, (135, 240), where the emitter at the origin
  // appears.
  for (int y = 140; y < 340; ++y)
    for (int x = 35; x < 235; ++x) {
      Color32 c = img.GetPixel(x, y);
      warm += c.r > 150 && c.b < c.r;
    }
  EXPECT_GT(warm, 200);
  // The picture is written only if the variable names a folder; otherwise the test leaves no file
  // behind.
  if (const char* dir = std::getenv("ANIM_SHOT_DIR")) {
    std::string err;
    EXPECT_TRUE(SavePngFile(std::string(dir) + "/particle-burst.png", img, err)) << err;
  }
}

}  // namespace
