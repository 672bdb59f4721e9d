/*
 * Reads sizes off live components, and gives 0 where the component or the object is absent. The
 * template overloads all go through MeasureTemplate, which builds a temporary object and passes it
 * to the object overload of the same name, so both forms agree on what they measure.
 */
#include "board/Utilss.h"

#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace bubble {

using namespace eng;

namespace {

template <class Measure>
float MeasureTemplate(const Template& t, Measure measure) {
  GameObject* probe = GameObject::Create(t.name + " (probe)");
  probe->SetActive(false);
  // A template with no build function leaves the probe bare, and the measure then comes out as 0.
  if (t.build) t.build(*probe);
  float v = measure(probe);
  Destroy(probe);
  return v;
}

}  // namespace

float Utilss::GetWidthByRenderer(const GameObject* obj) {
  const SpriteRenderer* r = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->bounds().size.x : 0.0f;
}

float Utilss::GetHeightByRenderer(const GameObject* obj) {
  const SpriteRenderer* r = obj ? obj->GetComponent<SpriteRenderer>() : nullptr;
  return r ? r->bounds().size.y : 0.0f;
}

float Utilss::GetWidthByBoxCollider(const GameObject* obj) {
  const BoxCollider2D* c = obj ? obj->GetComponent<BoxCollider2D>() : nullptr;
  // Only the object's own scale counts, not a parent's: size 0.5 at local scale 2 gives 1.
  return c ? c->size.x * obj->transform().localScale().x : 0.0f;
}

float Utilss::GetWidthByRenderer(const Template& t) {
  return MeasureTemplate(t, [](const GameObject* o) { return GetWidthByRenderer(o); });
}

float Utilss::GetHeightByRenderer(const Template& t) {
  return MeasureTemplate(t, [](const GameObject* o) { return GetHeightByRenderer(o); });
}

float Utilss::GetWidthByBoxCollider(const Template& t) {
  return MeasureTemplate(t, [](const GameObject* o) { return GetWidthByBoxCollider(o); });
}

}  // namespace bubble
