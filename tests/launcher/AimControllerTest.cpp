#include "launcher/AimController.h"

#include "board/ObjectPooler.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace bubble;

namespace {
constexpr float kR = 0.3f;  // bubble radius
}

// A box of walls: inner faces at x = -2.5 and 2.5, the top wall's underside at y = 5, and the
// guide at the origin pointing up.
class AimControllerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Box("LeftWall", {-3, 0}, {1, 20});
    Box("RightWall", {3, 0}, {1, 20});
    Box("TopBoundary", {0, 5.5f}, {10, 1});
    pool = MakePool(100, true);
    GameObject* g = GameObject::Create("Guide");
    aim = g->AddComponent<AimController>();
    aim->aimSegmentsDensity = 5;
    aim->aimSegmentsPooler = pool;
    sprite = SolidSprite({255, 0, 0, 255}, 10);
    Frames(1);  // the pool fills
  }
  void Box(const char* tag, Vec2 at, Vec2 size) {
    GameObject* w = GameObject::Create(tag);
    w->tag = tag;
    w->transform().SetPosition(at);
    w->AddComponent<BoxCollider2D>()->size = size;
  }
  void BubbleAt(Vec2 at) {
    GameObject* b = GameObject::Create("Bubble");
    b->tag = "Bubble";
    b->transform().SetPosition(at);
    b->AddComponent<CircleCollider2D>()->radius = kR;
  }
  ObjectPooler* MakePool(int size, bool grow) {
    auto* p = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
    p->objectPrefab = Template{"Dot", [](GameObject& root) { root.AddComponent<SpriteRenderer>(); }};
    p->poolSize = size;
    p->shouldGrow = grow;
    return p;
  }
  void Aim(float degrees) {
    aim->transform().SetRotation(degrees);
    aim->ShowAim(kR, sprite);
  }
  Vec2 Dot(size_t k) const { return aim->aimSegments.at(k)->transform().position(); }
  Vec2 LastDot() const { return aim->aimSegments.back()->transform().position(); }

  ObjectPooler* pool = nullptr;
  AimController* aim = nullptr;
  SpritePtr sprite;
};

#define EXPECT_VEC_NEAR(a, b) \
  do {                        \
    EXPECT_NEAR((a).x, (b).x, 1e-4f); \
    EXPECT_NEAR((a).y, (b).y, 1e-4f); \
  } while (0)

TEST_F(AimControllerTest, StraightAtABubbleIsOneFullLegToWhereABubbleSizedCircleTouchesIt) {
  BubbleAt({0, 3});
  Aim(0);
  ASSERT_EQ(aim->aimPoints.size(), 2u);
  EXPECT_VEC_NEAR(aim->aimPoints[1], Vec2(0, 3 - 2 * kR));
  // 2.4 units x 5 dots per unit: n = 12, and the float steps give n + 1 dots.
  ASSERT_EQ(aim->aimSegments.size(), 13u);
  EXPECT_VEC_NEAR(Dot(0), Vec2(0, 0));
  EXPECT_NEAR(LastDot().y, 2.4f, 1e-3f);  // drawn to the end: an unreflected guide is never cut
  for (auto& d : aim->aimSegments) {
    EXPECT_TRUE(d->activeSelf());
    EXPECT_EQ(d->GetComponent<SpriteRenderer>()->sprite, sprite);
  }
}

TEST_F(AimControllerTest, AtASideWallTheFirstLegEndsAtTheContactAndTheMirroredLegIsCutToTwoUnits) {
  Aim(45);  // up and to the left
  ASSERT_EQ(aim->aimPoints.size(), 3u);
  const Vec2 corner{-2.5f + kR, 2.5f - kR};  // the circle's centre one radius from the wall
  EXPECT_VEC_NEAR(aim->aimPoints[1], corner);
  // The rebound starts touching the left wall and must not stop there: it runs on to the top.
  EXPECT_VEC_NEAR(aim->aimPoints[2], Vec2(-2.5f + kR + (5 - kR - corner.y), 5 - kR));
  // The rebound is cut to 2 units: n = 10 dots, 0.2 apart from the corner (the tenth float
  // step passes 1, so there is no dot at the cut end itself).
  const Vec2 rebound = Vec2(1, 1).Normalized();
  ASSERT_GE(aim->aimSegments.size(), 10u);
  const size_t firstOfRebound = aim->aimSegments.size() - 10;
  for (size_t k = 0; k < 10; ++k) EXPECT_VEC_NEAR(Dot(firstOfRebound + k), corner + rebound * (0.2f * k));
}

TEST_F(AimControllerTest, AReboundShorterThanTheLastLengthIsDrawnToItsEnd) {
  const Vec2 corner{-2.5f + kR, 2.5f - kR};
  const Vec2 rebound = Vec2(1, 1).Normalized();
  BubbleAt(corner + rebound * (1.2f + 2 * kR));
  Aim(45);
  ASSERT_EQ(aim->aimPoints.size(), 3u);
  EXPECT_VEC_NEAR(LastDot(), corner + rebound * 1.2f);  // n = 6: 7 dots, the last at the contact
}

TEST_F(AimControllerTest, WithoutReflectionsALegEndingAtASideWallIsDrawnInFull) {
  aim->maxReflections = 0;
  Aim(45);
  ASSERT_EQ(aim->aimPoints.size(), 2u);
  EXPECT_VEC_NEAR(LastDot(), Vec2(-2.5f + kR, 2.5f - kR));
}

TEST_F(AimControllerTest, DotsPerLegFollowTheRoundedLengthAndFloatSteps) {
  struct Case {
    float length;
    size_t dots;
  } cases[] = {
      {2.0f, 10},  // n = 10: the tenth step of 0.1f carries the sum past 1
      {2.4f, 13},  // n = 12: n + 1
      {0.5f, 3},   // 2.5 rounds to the even 2
      {0.7f, 5},   // 3.5 rounds to the even 4
      {0.05f, 1},  // n = 0: a single dot at the start
  };
  for (const Case& c : cases) {
    aim->DrawAim({{1, 1}, {1, 1 + c.length}}, sprite);
    EXPECT_EQ(aim->aimSegments.size(), c.dots) << "length " << c.length;
    EXPECT_VEC_NEAR(Dot(0), Vec2(1, 1));
  }
  // A density below 1 from the scene counts as 1, and one above 10 as 10.
  for (auto [density, dots] : {std::pair{1, 4u}, {0, 4u}, {-3, 4u}, {10, 30u}, {500, 30u}}) {
    aim->aimSegmentsDensity = density;
    aim->DrawAim({{0, 0}, {0, 3}}, sprite);
    EXPECT_EQ(aim->aimSegments.size(), dots) << "density " << density;
  }
}

TEST_F(AimControllerTest, AFullPoolThatMayNotGrowShowsTheFirstDotsInOrder) {
  aim->aimSegmentsPooler = MakePool(20, false);
  Frames(1);
  aim->DrawAim({{0, 0}, {0, 5.8f}}, sprite);  // n = 29: 30 dots wanted
  ASSERT_EQ(aim->aimSegments.size(), 20u);
  for (size_t k = 0; k < 20; ++k) EXPECT_NEAR(Dot(k).y, 5.8f * static_cast<float>(k) / 29.0f, 1e-3f);
}

TEST_F(AimControllerTest, EachGuideReplacesTheLastAndClearingHandsEveryDotBack) {
  BubbleAt({0, 3});
  Aim(0);
  Aim(0);
  EXPECT_EQ(aim->aimSegments.size(), 13u);
  int active = 0;
  for (auto& d : pool->pooledObjects) active += d->activeSelf();
  EXPECT_EQ(active, 13);  // the first guide's dots went back before the second was drawn
  aim->ClearAimSegments();
  EXPECT_TRUE(aim->aimSegments.empty());
  for (auto& d : pool->pooledObjects) EXPECT_FALSE(d->activeSelf());
}

TEST_F(AimControllerTest, AnOpenBoardDoesNotFailTheGuide) {
  // No walls at all: the guide runs out to the end of its sweep instead of to a made-up point.
  for (const char* n : {"LeftWall", "RightWall", "TopBoundary"}) Destroy(GameObject::Find(n));
  Frames(1);
  aim->aimSegmentsDensity = 1;
  Aim(0);
  ASSERT_EQ(aim->aimPoints.size(), 2u);
  EXPECT_VEC_NEAR(aim->aimPoints[1], Vec2(0, AimController::kSweepDistance));
  EXPECT_FALSE(aim->aimSegments.empty());
}
