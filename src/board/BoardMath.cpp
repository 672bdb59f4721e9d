/*
 * Measures sprites and box colliders, on live objects or on templates, and brings an angle into a
 * range. The template measures run the object measures on a temporary probe, so both follow one
 * rule. Nothing is kept between calls.
 */
#include "board/BoardMath.h"

#include <cmath>

#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace bubble {

using namespace eng;

namespace {

// Shortest distance between two angles around the circle, 0 to 180.
float AngleDistance(float a, float b) { return std::fabs(std::remainder(b - a, 360.0f)); }

float NearerBound(float angle, float min, float max) {
  return AngleDistance(angle, min) < AngleDistance(angle, max) ? min : max;
}

// The measure must read only what the build function set up, because no Awake has run on the
// probe. A template without a build function leaves a bare probe, which measures 0.
template <class Measure>
float MeasureTemplate(const Template& t, Measure measure) {
  GameObject* probe = GameObject::Create(t.name + " (probe)");
  probe->SetActive(false);
  if (t.build) t.build(*probe);
  float v = measure(probe);
  Destroy(probe);
  return v;
}

}  // namespace

float BoardMath::GetWidthByRenderer(const GameObject* obj) {
  const SpriteRenderer* r = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->bounds().size.x : 0.0f;
}

float BoardMath::GetHeightByRenderer(const GameObject* obj) {
  const SpriteRenderer* r = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->bounds().size.y : 0.0f;
}

// Only the object's own scale counts: a collider 2 wide at local scale 0.5 gives 1, whatever its
// parents' scales.
float BoardMath::GetWidthByBoxCollider(const GameObject* obj) {
  const BoxCollider2D* c = obj ? obj->GetComponent<BoxCollider2D>() : nullptr;
  return c ? c->size.x * obj->transform().localScale().x : 0.0f;
}

float BoardMath::GetWidthByRenderer(const Template& t) {
  return MeasureTemplate(t, [](const GameObject* o) { return GetWidthByRenderer(o); });
}

float BoardMath::GetHeightByRenderer(const Template& t) {
  return MeasureTemplate(t, [](const GameObject* o) { return GetHeightByRenderer(o); });
}

float BoardMath::GetWidthByBoxCollider(const Template& t) {
  return MeasureTemplate(t, [](const GameObject* o) { return GetWidthByBoxCollider(o); });
}

float BoardMath::ClampAngle(float angle, float min, float max) {
  auto outside = [min, max](float a) { return a < min || a > max; };
  // A range across 0 may be given an angle a full turn too high (350 for -10); a range above 0
  // one a full turn too low (-340 for 20).
  if (min < 0 && max > 0 && outside(angle)) {
    // With a range of -60 to 60, 350 becomes -10 and is kept. 200 becomes -160, still outside: it
    // is 100 degrees from -60 and 140 from 60, so the result is -60.
    angle -= 360.0f;
    if (outside(angle)) return NearerBound(angle, min, max);
  } else if (min > 0 && outside(angle)) {
    angle += 360.0f;
    if (outside(angle)) return NearerBound(angle, min, max);
  }
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

}  // namespace bubble
