#pragma once
// 2D colliders and exact circle sweeps. There is no simulation: the game moves its own
// objects and asks where a circle moving along a line would first touch something.
#include <vector>

#include "platform/core/GameObject.h"

namespace eng {

class CircleCollider2D;
class BoxCollider2D;
class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  virtual ~Collider2D() = default;
  // Its shape, without a dynamic_cast for every collider of every cast.
  virtual CircleCollider2D* asCircle() { return nullptr; }
  virtual BoxCollider2D* asBox() { return nullptr; }
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D* asCircle() final { return this; }
  float radius = 0.5f;
  float WorldRadius() const;
  Vec2 WorldCenter() const;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D* asBox() final { return this; }
  Vec2 size{1, 1};
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;  // none when nothing was hit
  Vec2 point;                      // contact point on the collider
  Vec2 centroid;                   // centre of the moving circle at contact
  Vec2 normal;                     // surface normal at the contact, pointing back at the circle
  float distance = 0;              // travel along the direction to the contact
  float fraction = 0;              // distance / the sweep's length
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  // The first collider of an active, enabled object that a circle of this radius touches while
  // moving from origin along direction for up to distance. A collider that the circle already
  // touches at the start counts only if the motion goes into it (distance 0).
  static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction, float distance);
  static std::vector<RaycastHit2D> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance);
  static Collider2D* OverlapPoint(Vec2 point);

  // Exact sweeps against single shapes, exposed for tests. They return false for no contact.
  static bool SweepCircleCircle(Vec2 origin, float radius, Vec2 dir, float maxDist, Vec2 center, float r2,
                                float& t, Vec2& normal);
  // Box given by centre, half extents and rotation (degrees).
  static bool SweepCircleBox(Vec2 origin, float radius, Vec2 dir, float maxDist, Vec2 center, Vec2 half,
                             float rotationDeg, float& t, Vec2& normal);
};

}  // namespace eng
