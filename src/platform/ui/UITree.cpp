#include "platform/ui/UITree.h"

#include <algorithm>

#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace eng::ui {

namespace {
const Rect kScreen{0, 0, kReferenceWidth, kReferenceHeight};

struct WalkState {
  float alpha = 1;
  bool interactable = true, blocks = true;
  bool clipped = false;
  Rect clip;
  int order = 0;
};

Rect Normalized(Rect r) {
  if (r.w < 0) { r.x += r.w; r.w = -r.w; }
  if (r.h < 0) { r.y += r.h; r.h = -r.h; }
  return r;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

GameObject* ParentOf(const GameObject* o) {
  Transform* p = o->transform().parent();
  return p ? p->gameObject() : nullptr;
}

// A scroll rect's viewport clips its children, whether or not it has a mask of its own.
bool Clips(const GameObject* obj) {
  if (auto* m = obj->GetComponent<RectMask2D>(); m && m->enabled()) return true;
  if (auto* s = obj->GetComponent<ScrollRect>(); s && s->enabled() && s->viewportObject() == obj) return true;
  if (GameObject* p = ParentOf(obj))
    if (auto* s = p->GetComponent<ScrollRect>(); s && s->enabled() && s->viewportObject() == obj) return true;
  return false;
}

void Visit(GameObject* obj, const Rect& local, const UIXform& xf, WalkState st,
           const std::function<void(const UIVisit&)>& fn) {
  for (CanvasGroup* g : obj->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    st.alpha *= mathf::Clamp01(g->alpha);
    st.interactable = st.interactable && g->interactable;
    st.blocks = st.blocks && g->blocksRaycasts;
  }
  Rect screen = Normalized(xf.Apply(local));
  for (UIGraphic* g : obj->GetComponents<UIGraphic>()) {
    if (!g->enabled()) continue;
    fn(UIVisit{g, screen, xf.scale, st.alpha, st.interactable, st.blocks, st.clipped, st.clip, st.order});
  }
  if (Clips(obj)) {
    st.clip = st.clipped ? Intersect(st.clip, screen) : screen;
    st.clipped = true;
  }
  // Children may be added by the callbacks; index rather than iterate.
  const auto& children = obj->transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i];
    if (!child->activeSelf() || child->destroyed()) continue;
    Rect cl = kScreen;
    UIXform cx;
    if (!child->GetComponent<Canvas>()) ChildUILayout(child, local, xf, cl, cx);
    Visit(child, cl, cx, st, fn);
  }
}
}  // namespace

void EnsureSystems() {
  static uint64_t installedFor = 0;
  if (!Engine::Exists() || installedFor == Engine::Get().serial()) return;
  installedFor = Engine::Get().serial();
  Engine& e = Engine::Get();
  // Before any Update, so that game code asking whether a touch is over the UI, and button
  // handlers, see this frame's layout and input.
  e.AddSystem(Engine::Phase::AfterInput, [] {
    UpdateLayouts();
    if (EventSystem* es = EventSystem::current()) es->Process();
  });
  e.AddSystem(Engine::Phase::BeforeRender, [] {
    DrawList& list = Engine::Get().currentDrawList();
    UpdateLayouts();
    DrawAll(list);
    DrawLabels(list);
  });
  Script::ClickLocator() = [](const std::string& name, Vec2& centre) { return LocateByName(name, centre); };
}

void Walk(const std::function<void(const UIVisit&)>& fn) {
  if (!Engine::Exists()) return;
  std::vector<Canvas*> roots;
  for (Canvas* c : Engine::Get().FindObjectsOfType<Canvas>()) {
    if (!c->enabled()) continue;
    GameObject* p = ParentOf(c->gameObject());
    if (p && Canvas::Of(p)) continue;  // nested canvases draw with their root
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    WalkState st;
    st.order = c->sortingOrder;
    Visit(c->gameObject(), kScreen, UIXform{}, st, fn);
  }
}

void UpdateLayouts() {
  if (!Engine::Exists()) return;
  for (GridLayoutGroup* g : Engine::Get().FindObjectsOfType<GridLayoutGroup>())
    if (g->enabled()) g->SetLayout();
  for (ScrollRect* s : Engine::Get().FindObjectsOfType<ScrollRect>())
    if (s->enabled()) s->Clamp();
}

void DrawAll(DrawList& list) {
  int n = 0;
  Walk([&](const UIVisit& v) {
    if (v.alpha <= 0) return;
    UIDrawContext ctx{list, v.screen, v.scale, v.alpha, v.clipped, v.clip,
                      DrawList::Key(SortingLayers::kUiLayerBase + v.canvasOrder, n++)};
    v.graphic->Draw(ctx);
  });
}

bool LocateByName(const std::string& name, Vec2& centre) {
  if (!Engine::Exists()) return false;
  for (const auto& o : Engine::Get().objects()) {
    if (o->destroyed() || o->name != name || !o->activeInHierarchy()) continue;
    Canvas* canvas = Canvas::Of(o.get());
    if (!canvas || !canvas->enabled()) continue;
    bool target = false;
    for (UIGraphic* g : o->GetComponents<UIGraphic>()) target = target || (g->enabled() && g->raycastTarget);
    if (Button* b = o->GetComponent<Button>(); b && b->enabled()) target = true;
    if (!target) continue;
    centre = UIScreenRect(o.get()).Center();
    return true;
  }
  return false;
}

}  // namespace eng::ui
