/*
 * Finds where a moving circle first touches circle and box colliders, by solving the contact
 * directly rather than stepping along the path. CircleCastAll normalizes the direction, sends each
 * enabled collider through SweepOne to the sweep for its shape, and sorts the hits by distance;
 * CircleCast takes the first of them. The box sweep is built from face tests and the circle sweep
 * on its corners. Nothing is stored between calls: colliders are looked up in the engine and their
 * transforms read each time.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"

namespace eng {

float CircleCollider2D::WorldRadius() const {
  Vec2 s = transform().lossyScale();
  // The larger scale wins, so that an unevenly scaled circle stays a circle: radius 0.5 at scale
  // (2, -3) gives 1.5.
  return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}
Vec2 CircleCollider2D::WorldCenter() const { return transform().TransformPoint(offset); }

// Shrinks the moving circle to a point and grows the other to R = r + r2, then solves |m + d*t| =
// R for the smaller t. d must have length 1, as the quadratic leaves out its squared length. With
// o = (0, 0), r = 1, d = (1, 0), c = (10, 0), r2 = 2: b = -10, cNear = 91, disc = 9, so t = 10 - 3
// = 7. t and n are written only on a hit.
bool Physics2D::SweepCircleCircle(Vec2 o, float r, Vec2 d, float maxDist, Vec2 c, float r2, float& t, Vec2& n) {
  float R = r + r2;
  Vec2 m = o - c;
  float cNear = Vec2::Dot(m, m) - R * R;
  float b = Vec2::Dot(m, d);
  if (cNear <= 0) {
    // Touching or overlapping at the start: a hit only when moving inwards.
    if (b >= 0) return false;
    t = 0;
    float len = m.Length();
    // Centres almost on top of each other give no usable direction, so the normal faces against
    // the motion.
    n = len > 1e-12f ? m / len : -d;
    return true;
  }
  if (b > 0) return false;  // moving away
  float disc = b * b - cNear;
  if (disc < 0) return false;
  float tt = -b - std::sqrt(disc);
  // Only rounding can bring this below zero, since the start lies outside R.
  if (tt < 0) tt = 0;
  if (tt > maxDist) return false;
  t = tt;
  n = ((o + d * tt) - c).Normalized();
  return true;
}

bool Physics2D::SweepCircleBox(Vec2 o, float r, Vec2 d, float maxDist, Vec2 center, Vec2 half, float rot, float& t,
                               Vec2& n) {
  // Work in the box's frame, where it is axis-aligned at the origin.
  Vec2 p = (o - center).Rotated(-rot);
  // Rotation keeps lengths, so distances found in this frame hold in the world too; only the
  // normal has to be turned back.
  Vec2 v = d.Rotated(-rot);
  auto toWorld = [&](Vec2 nl) { return nl.Rotated(rot); };

  // Closest point of the box to the start: already touching?
  Vec2 q{std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y)};
  Vec2 away = p - q;
  float dist2 = away.SqrLength();
  if (dist2 <= r * r) {
    Vec2 nl;
    if (dist2 > 1e-12f) {
      nl = away / std::sqrt(dist2);
    } else {
      // Centre inside the box: push out through the nearest face.
      float dx = half.x - std::fabs(p.x), dy = half.y - std::fabs(p.y);
      // With half = (2, 1) and p = (1.5, 0), dx is 0.5 and dy is 1, so the normal is (1, 0).
      nl = dx < dy ? Vec2{p.x < 0 ? -1.0f : 1.0f, 0} : Vec2{0, p.y < 0 ? -1.0f : 1.0f};
    }
    // Sliding along the surface or leaving it is no hit, so a circle resting against a box can
    // move away.
    if (Vec2::Dot(v, nl) >= 0) return false;
    t = 0;
    n = toWorld(nl);
    return true;
  }

  // The box grown by r is a rounded rectangle: four faces and four corner circles.
  float best = std::numeric_limits<float>::infinity();
  Vec2 bestN;
  auto tryFace = [&](int axis, float sign) {
    float ext = (axis == 0 ? half.x : half.y) + r;
    float pa = axis == 0 ? p.x : p.y, va = axis == 0 ? v.x : v.y;
    // Also keeps a zero va out of the division below.
    if (va * sign >= 0) return;  // not moving towards this face
    // With half.x = 2, r = 0.5, p.x = 5 and va = -1, ext is 2.5 and tt = (2.5 - 5) / -1 = 2.5.
    float tt = (sign * ext - pa) / va;
    if (tt < 0) return;
    float other = axis == 0 ? p.y + v.y * tt : p.x + v.x * tt;
    float lim = axis == 0 ? half.y : half.x;
    if (std::fabs(other) > lim) return;  // corner region, handled by the corner circles
    if (tt < best) {
      best = tt;
      bestN = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
    }
  };
  tryFace(0, 1);
  tryFace(0, -1);
  tryFace(1, 1);
  tryFace(1, -1);
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) {
      float tt;
      Vec2 nn;
      Vec2 corner{sx * half.x, sy * half.y};
      // A corner is a circle of radius 0. The sweep runs without a limit because maxDist is
      // checked once, on the best of all candidates.
      if (SweepCircleCircle(p, r, v, std::numeric_limits<float>::max(), corner, 0, tt, nn) && tt < best) {
        best = tt;
        bestN = nn;
      }
    }
  if (!(best <= maxDist)) return false;
  t = best;
  n = toWorld(bestN);
  return true;
}

static bool SweepOne(Collider2D* col, Vec2 o, float r, Vec2 d, float maxDist, float& t, Vec2& n) {
  if (auto* cc = col->asCircle())
    return Physics2D::SweepCircleCircle(o, r, d, maxDist, cc->WorldCenter(), cc->WorldRadius(), t, n);
  if (auto* bc = col->asBox()) {
    Vec2 s = bc->transform().lossyScale();
    // The absolute value keeps mirrored scales from giving negative extents, which std::clamp in
    // the box sweep could not take.
    Vec2 half{std::fabs(bc->size.x * s.x) * 0.5f, std::fabs(bc->size.y * s.y) * 0.5f};
    Vec2 center = bc->transform().TransformPoint(bc->offset);
    return Physics2D::SweepCircleBox(o, r, d, maxDist, center, half, bc->transform().rotation(), t, n);
  }
  return false;
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance) {
  std::vector<RaycastHit2D> hits;
  // Distances are therefore in world units whatever the length of direction; a zero direction hits
  // nothing.
  Vec2 d = direction.Normalized();
  if (d.SqrLength() == 0) return hits;
  for (Collider2D* col : Engine::Get().FindObjectsOfType<Collider2D>()) {
    if (!col->enabled()) continue;
    float t;
    Vec2 n;
    if (!SweepOne(col, origin, radius, d, distance, t, n)) continue;
    RaycastHit2D h;
    h.collider = col;
    h.distance = t;
    h.fraction = distance > 0 ? t / distance : 0;
    h.centroid = origin + d * t;
    h.normal = n;
    // Steps back from the circle's centre against the normal: centroid (7, 0), normal (-1, 0) and
    // radius 1 give (8, 0).
    h.point = h.centroid - n * radius;
    hits.push_back(h);
  }
  // Stable, so equally distant hits keep the engine's order and CircleCast picks the first of
  // them.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance) {
  auto hits = CircleCastAll(origin, radius, direction, distance);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

// Returns the first match in the engine's order, not the nearest or topmost. A point exactly on
// the edge counts as inside.
Collider2D* Physics2D::OverlapPoint(Vec2 point) {
  for (Collider2D* col : Engine::Get().FindObjectsOfType<Collider2D>()) {
    if (!col->enabled()) continue;
    if (auto* cc = col->asCircle()) {
      if ((point - cc->WorldCenter()).Length() <= cc->WorldRadius()) return col;
    } else if (auto* bc = col->asBox()) {
      Vec2 s = bc->transform().lossyScale();
      Vec2 local = (point - bc->transform().TransformPoint(bc->offset)).Rotated(-bc->transform().rotation());
      if (std::fabs(local.x) <= std::fabs(bc->size.x * s.x) * 0.5f && std::fabs(local.y) <= std::fabs(bc->size.y * s.y) * 0.5f)
        return col;
    }
  }
  return nullptr;
}

}  // namespace eng
