#include <cmath>

#include "platform/physics/Physics2D.h"
#include "support/EngineFixture.h"

using namespace eng;

TEST(CircleSweep, HandComputedCircleCases) {
  float t;
  Vec2 n;
  // Head-on: radius 0.5 towards a 0.5 circle 5 units away: contact after 4.
  ASSERT_TRUE(Physics2D::SweepCircleCircle({0, 0}, 0.5f, {1, 0}, 10, {5, 0}, 0.5f, t, n));
  EXPECT_FLOAT_EQ(t, 4.0f);
  EXPECT_FLOAT_EQ(n.x, -1.0f);
  // Grazing at exactly the sum of radii: a touch at the closest approach.
  ASSERT_TRUE(Physics2D::SweepCircleCircle({0, 1}, 0.5f, {1, 0}, 10, {5, 0}, 0.5f, t, n));
  EXPECT_NEAR(t, 5.0f, 1e-3f);
  EXPECT_NEAR(n.y, 1.0f, 1e-3f);
  // A hair further: a miss.
  EXPECT_FALSE(Physics2D::SweepCircleCircle({0, 1.001f}, 0.5f, {1, 0}, 10, {5, 0}, 0.5f, t, n));
  // Too short a sweep.
  EXPECT_FALSE(Physics2D::SweepCircleCircle({0, 0}, 0.5f, {1, 0}, 3.9f, {5, 0}, 0.5f, t, n));
  // Starting in contact: moving away is no hit, moving in is a hit at 0.
  EXPECT_FALSE(Physics2D::SweepCircleCircle({4, 0}, 0.5f, {-1, 0}, 10, {5, 0}, 0.5f, t, n));
  ASSERT_TRUE(Physics2D::SweepCircleCircle({4, 0}, 0.5f, {1, 0}, 10, {5, 0}, 0.5f, t, n));
  EXPECT_EQ(t, 0.0f);
}

TEST(CircleSweep, HandComputedBoxCases) {
  float t;
  Vec2 n;
  // Face: box centred at (5, 0), half size 1 x 1: radius 0.5 from the origin meets x = 3.5.
  ASSERT_TRUE(Physics2D::SweepCircleBox({0, 0}, 0.5f, {1, 0}, 10, {5, 0}, {1, 1}, 0, t, n));
  EXPECT_FLOAT_EQ(t, 3.5f);
  EXPECT_FLOAT_EQ(n.x, -1.0f);
  // Corner: moving along y = 1.3 meets the rounded corner at (4, 1):
  // (x - 4)^2 + 0.3^2 = 0.25  ->  x = 4 - 0.4 = 3.6.
  ASSERT_TRUE(Physics2D::SweepCircleBox({0, 1.3f}, 0.5f, {1, 0}, 10, {5, 0}, {1, 1}, 0, t, n));
  EXPECT_NEAR(t, 3.6f, 1e-4f);
  EXPECT_NEAR(n.x, -0.8f, 1e-4f);
  EXPECT_NEAR(n.y, 0.6f, 1e-4f);
  // Past the corner's reach: nothing.
  EXPECT_FALSE(Physics2D::SweepCircleBox({0, 1.51f}, 0.5f, {1, 0}, 10, {5, 0}, {1, 1}, 0, t, n));
  // Starting touching and leaving.
  EXPECT_FALSE(Physics2D::SweepCircleBox({3.5f, 0}, 0.5f, {-1, 0}, 10, {5, 0}, {1, 1}, 0, t, n));
}

class CircleCastTest : public EngineTest {};

TEST_F(CircleCastTest, ReportsTheFirstColliderAndSaysWhenNothingIsHit) {
  GameObject* wall = GameObject::Create("wall");
  wall->transform().SetPosition({-3, 0});
  wall->AddComponent<BoxCollider2D>()->size = {0.2f, 10};
  GameObject* b = GameObject::Create("b");
  b->transform().SetPosition({-1, 0});
  b->AddComponent<CircleCollider2D>()->radius = 0.25f;

  RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.25f, {-1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), b);
  EXPECT_FLOAT_EQ(hit.distance, 0.5f);
  EXPECT_FLOAT_EQ(hit.centroid.x, -0.5f);
  b->SetActive(false);
  hit = Physics2D::CircleCast({0, 0}, 0.25f, {-1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.distance, 2.65f, 1e-5f);
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, 10));
}
