#include "launcher/AimController.h"

#include <cmath>

#include "board/ObjectPooler.h"
#include "platform/render/SpriteLoader.h"
#include "support/LauncherFixture.h"

using namespace eng;
using namespace bubble;

// The game's board with the launcher and its guide on it; the guide's corners and dots are
// checked against the walls' and the bubbles' contact points worked out by hand.
class AimControllerTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    sprite = SolidSprite({255, 0, 0, 255}, 10);
    Frames(1);  // the pool fills
    w = board->bubbleWidth;
    start = board->playerBubbleSpawnPoint->transform().position();
    leftLine = board->leftBoundary->transform().position().x + w * 0.5f + board->leftBoundaryWidth * 0.5f;
    topLine = board->topBoundary->transform().position().y - board->bubbleHeight * 0.5f - board->topBoundaryHeight * 0.5f;
  }
  void Level(std::initializer_list<std::pair<int, int>> cells) {
    LevelLayout layout(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
    for (auto [i, j] : cells) layout[static_cast<size_t>(i)][static_cast<size_t>(j)] = 1;
    ASSERT_TRUE(board->CreateLevel(layout));
    Frames(1);
  }
  void Aim(float degrees) {
    launcher->transform().SetRotation(degrees);
    aim->ShowAim(*board, sprite);
  }
  // The launcher angle (0 up, positive left) of the heading `dir`.
  static float AngleOf(Vec2 dir) { return std::atan2(-dir.x, dir.y) * 57.29578f; }
  // Where a shot at `degrees` from the launcher meets the left wall.
  Vec2 LeftWallContact(float degrees) const {
    const Vec2 dir = Vec2{0, 1}.Rotated(degrees);
    return start + dir * ((leftLine - start.x) / dir.x);
  }
  // A little over one dot spacing: the float steps may stop a leg's dots one short of its end.
  float Spacing() const { return 1.2f / static_cast<float>(aim->aimSegmentsDensity); }
  Vec2 Dot(size_t k) const { return aim->aimSegments.at(k)->transform().position(); }
  Vec2 LastDot() const { return aim->aimSegments.back()->transform().position(); }
  ObjectPooler* MakePool(int size, bool grow) {
    auto* p = GameObject::Create("Pool")->AddComponent<ObjectPooler>();
    p->objectPrefab = Template{"Dot", [](GameObject& root) { root.AddComponent<SpriteRenderer>(); }};
    p->poolSize = size;
    p->shouldGrow = grow;
    return p;
  }

  SpritePtr sprite;
  float w = 0, leftLine = 0, topLine = 0;
  Vec2 start;
};

#define EXPECT_VEC_NEAR(a, b, tolerance)      \
  do {                                        \
    EXPECT_NEAR((a).x, (b).x, tolerance);     \
    EXPECT_NEAR((a).y, (b).y, tolerance);     \
  } while (0)

TEST_F(AimControllerTest, StraightAtABubbleIsOneFullLegToWhereTheCentresAreABubbleWidthApart) {
  Level({{4, 3}});
  const Vec2 centre = board->GetBubblePosition(4, 3);
  const Vec2 dir = (centre - start).Normalized();
  Aim(AngleOf(dir));
  ASSERT_EQ(aim->aimPoints.size(), 2u);
  const Vec2 contact = centre - dir * w;
  EXPECT_VEC_NEAR(aim->aimPoints[1], contact, 1e-3f);
  EXPECT_VEC_NEAR(Dot(0), start, 1e-5f);
  // Drawn to the end, far beyond the length a reflected guide's last leg is cut to.
  EXPECT_GT(Vec2::Distance(start, contact), aim->lastReflectionLength * 2);
  EXPECT_LT(Vec2::Distance(LastDot(), contact), Spacing());
  for (auto& d : aim->aimSegments) {
    EXPECT_TRUE(d->activeSelf());
    EXPECT_EQ(d->GetComponent<SpriteRenderer>()->sprite, sprite);
  }
}

TEST_F(AimControllerTest, AtASideWallTheFirstLegEndsAtTheContactAndTheMirroredLegIsCutToTwoUnits) {
  Level({});
  Aim(45);  // up and to the left
  ASSERT_EQ(aim->aimPoints.size(), 3u);
  const Vec2 corner = LeftWallContact(45);  // the shot's centre half a bubble from the wall
  EXPECT_VEC_NEAR(aim->aimPoints[1], corner, 1e-4f);
  // The rebound runs across to the other wall, where the guide's last corner is.
  EXPECT_NEAR(aim->aimPoints[2].x, -leftLine, 1e-4f);
  // The rebound is cut to 2 units: 8 dots a quarter apart after the corner's, the last at the cut.
  const Vec2 rebound = Vec2{0, 1}.Rotated(-45);
  ASSERT_GE(aim->aimSegments.size(), 9u);
  const size_t firstOfRebound = aim->aimSegments.size() - 9;
  for (size_t k = 0; k < 9; ++k) EXPECT_VEC_NEAR(Dot(firstOfRebound + k), corner + rebound * (0.25f * k), 1e-4f);
}

TEST_F(AimControllerTest, AReboundShorterThanTheLastLengthIsDrawnToItsEnd) {
  Level({});
  // Steep enough that the wall is met one unit below the top wall's line: a rebound of ~1.1.
  const float angle = std::atan2(start.x - leftLine, topLine - 1.0f - start.y) * 57.29578f;
  Aim(angle);
  ASSERT_EQ(aim->aimPoints.size(), 3u);
  EXPECT_NEAR(aim->aimPoints[1].y, topLine - 1.0f, 1e-3f);
  EXPECT_LT(Vec2::Distance(aim->aimPoints[1], aim->aimPoints[2]), aim->lastReflectionLength);
  EXPECT_VEC_NEAR(LastDot(), aim->aimPoints[2], 1e-3f);
}

TEST_F(AimControllerTest, WithoutReflectionsALegEndingAtASideWallIsDrawnInFull) {
  Level({});
  aim->maxReflections = 0;
  Aim(45);
  ASSERT_EQ(aim->aimPoints.size(), 2u);
  EXPECT_VEC_NEAR(aim->aimPoints[1], LeftWallContact(45), 1e-4f);
  EXPECT_LT(Vec2::Distance(LastDot(), LeftWallContact(45)), Spacing());
}

TEST_F(AimControllerTest, AGivenAngleIsDrawnWhereverTheLauncherPoints) {
  Level({{0, 0}, {0, 1}, {1, 0}, {2, 5}});
  for (float angle : {-60.0f, -12.5f, 0.0f, 33.0f, 69.0f}) {
    SCOPED_TRACE(angle);
    Aim(angle);
    const std::vector<Vec2> turned = aim->aimPoints;
    const size_t dots = aim->aimSegments.size();
    launcher->transform().SetRotation(angle > 0 ? -40.0f : 40.0f);
    EXPECT_EQ(aim->AimPathAt(*board, angle), turned);
    aim->ShowAimAt(*board, angle, sprite);
    EXPECT_EQ(aim->aimPoints, turned);
    EXPECT_EQ(aim->aimSegments.size(), dots);
  }
}

TEST_F(AimControllerTest, DotsPerLegFollowTheRoundedLengthAndFloatSteps) {
  aim->aimSegmentsDensity = 5;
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
    EXPECT_VEC_NEAR(Dot(0), Vec2(1, 1), 1e-4f);
  }
  // A density below 1 from the scene counts as 1, and one above 10 as 10.
  for (auto [density, dots] : {std::pair{1, 4u}, {0, 4u}, {-3, 4u}, {10, 30u}, {500, 30u}}) {
    aim->aimSegmentsDensity = density;
    aim->DrawAim({{0, 0}, {0, 3}}, sprite);
    EXPECT_EQ(aim->aimSegments.size(), dots) << "density " << density;
  }
}

TEST_F(AimControllerTest, AFullPoolThatMayNotGrowShowsTheFirstDotsInOrder) {
  aim->ClearAimSegments();
  aim->aimSegmentsPooler = MakePool(20, false);
  aim->aimSegmentsDensity = 5;
  Frames(1);
  aim->DrawAim({{0, 0}, {0, 5.8f}}, sprite);  // n = 29: 30 dots wanted
  ASSERT_EQ(aim->aimSegments.size(), 20u);
  for (size_t k = 0; k < 20; ++k) EXPECT_NEAR(Dot(k).y, 5.8f * static_cast<float>(k) / 29.0f, 1e-3f);
}

TEST_F(AimControllerTest, EachGuideReplacesTheLastAndClearingHandsEveryDotBack) {
  Level({{0, 3}, {0, 4}});
  ObjectPooler* pool = aim->aimSegmentsPooler.get();
  Aim(30);
  Aim(0);
  Aim(0);
  const size_t shown = aim->aimSegments.size();
  ASSERT_GT(shown, 0u);
  size_t active = 0;
  for (auto& d : pool->pooledObjects) active += d->activeSelf();
  EXPECT_EQ(active, shown);  // the longer guide's spare dots went back
  aim->ClearAimSegments();
  EXPECT_TRUE(aim->aimSegments.empty());
  for (auto& d : pool->pooledObjects) EXPECT_FALSE(d->activeSelf());
}

TEST_F(AimControllerTest, AnOpenBoardDoesNotFailTheGuide) {
  // No walls and no bubbles: the shot would never stop. The guide runs straight out along the
  // aim for its full reach instead of to a made-up point.
  Level({});
  for (Ref<GameObject>* wall : {&board->leftBoundary, &board->rightBoundary, &board->topBoundary}) {
    Destroy(wall->get());
    *wall = nullptr;
  }
  Frames(1);
  aim->aimSegmentsDensity = 1;
  Aim(10);
  ASSERT_EQ(aim->aimPoints.size(), 2u);
  const Vec2 reach = start + Vec2{0, 1}.Rotated(10) * AimController::kSweepDistance;
  EXPECT_VEC_NEAR(aim->aimPoints[1], reach, 1e-3f);
  EXPECT_FALSE(aim->aimSegments.empty());
}
