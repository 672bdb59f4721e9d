/*
 * Builds small trees of game objects and checks the world values derived from local ones, and the
 * reverse, within a float tolerance.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace eng;

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldAndLocalThroughParents) {
  GameObject* p = GameObject::Create("p");
  p->transform().SetPosition({1, 1});
  p->transform().SetRotation(90);
  p->transform().SetLocalScale({2, 2});
  GameObject* c = GameObject::Create("c", p);
  c->transform().SetLocalPosition({1, 0});
  // Scale applies first, then rotation, then position: (1, 0) doubles to (2, 0), turns
  // counter-clockwise to (0, 2) and moves by (1, 1) to (1, 3).
  Vec2 w = c->transform().position();
  EXPECT_NEAR(w.x, 1.0f, 1e-5f);
  EXPECT_NEAR(w.y, 3.0f, 1e-5f);
  c->transform().SetPosition({0, 0});
  // The inverse: world (0, 0) less (1, 1) is (-1, -1), turned back is (-1, 1), halved is (-0.5,
  // 0.5).
  Vec2 l = c->transform().localPosition();
  EXPECT_NEAR(l.x, -0.5f, 1e-5f);
  EXPECT_NEAR(l.y, 0.5f, 1e-5f);
  EXPECT_NEAR(c->transform().lossyScale().x, 2.0f, 1e-6f);
  Vec2 up = c->transform().up();
  EXPECT_NEAR(up.x, -1.0f, 1e-5f);
  EXPECT_NEAR(up.y, 0.0f, 1e-5f);
}

TEST_F(TransformTest, ReparentingKeepsWorldPlaceAndFollowsActivity) {
  GameObject* a = GameObject::Create("a");
  a->transform().SetPosition({5, 0});
  GameObject* b = GameObject::Create("b");
  b->SetActive(false);
  GameObject* c = GameObject::Create("c", a);
  c->transform().SetLocalPosition({1, 0});
  c->transform().SetParent(b, true);
  EXPECT_NEAR(c->transform().position().x, 6.0f, 1e-5f);
  EXPECT_FALSE(c->activeInHierarchy());
  c->transform().SetParent(a, true);
  EXPECT_TRUE(c->activeInHierarchy());
  a->transform().SetParent(c, true);  // would make a its own ancestor
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(TransformTest, SetUpPointsTheObject) {
  GameObject* o = GameObject::Create("o");
  o->transform().SetUp({-1, 1});
  // Up is (0, 1) at zero rotation, so (-1, 1) is 45 degrees counter-clockwise.
  EXPECT_NEAR(o->transform().rotation(), 45.0f, 1e-4f);
}
