/*
 * Walks the canvases depth first and hands each enabled graphic, with its screen rect, opacity,
 * input flags and clip, to a callback. Scan sums up one object's components, Visit combines that
 * with the state inherited from above, and parents come before their children, so later visits lie
 * on top. EnsureSystems hooks this into the frame: layouts are updated before pointer input is
 * processed and again before drawing. Positions are worked out afresh in every walk.
 */
#include "platform/ui/UITree.h"

#include <algorithm>

#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/render/Surface.h"

namespace eng::ui {

namespace {
// The whole surface, as wide as the scene has it.
Rect Screen() { return {0, 0, Surface::Width(), Surface::Height()}; }

// Passed down by value, so what a group or mask changes reaches the objects below it but not its
// siblings.
struct WalkState {
  float alpha = 1;
  bool interactable = true, blocks = true;
  bool clipped = false;
  Rect clip;
  int order = 0;
};

// A negative scale gives a negative size: x = 100 with w = -40 becomes x = 60 with w = 40, the
// same area.
Rect Normalized(Rect r) {
  if (r.w < 0) { r.x += r.w; r.w = -r.w; }
  if (r.h < 0) { r.y += r.h; r.h = -r.h; }
  return r;
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rects that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30 yield
  // x = 20, w = 0. The clip stays in force and is empty.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

GameObject* ParentOf(const GameObject* o) {
  Transform* p = o->transform().parent();
  return p ? p->gameObject() : nullptr;
}

// What the walk needs to know about one object, gathered in one pass over its components.
struct ObjectInfo {
  const UIRect* rect = nullptr;
  bool canvas = false, mask = false;
  const GameObject* clipTarget = nullptr;  // a scroll rect's viewport
  float alpha = 1;
  bool interactable = true, blocks = true;
  int graphics = 0;
};

// Masks, groups and widgets count only while active and enabled, but a UIRect or Canvas shapes the
// layout even when disabled. Several groups on one object multiply: two at 0.5 give 0.25. Graphics
// are counted whatever their state; Visit checks each one before calling back.
ObjectInfo Scan(const GameObject* obj) {
  ObjectInfo info;
  for (const auto& c : obj->components()) {
    UIComponent* u = c->asUI();
    if (!u) continue;
    switch (u->uiKind()) {
      case UIComponent::UIKind::Rect: info.rect = static_cast<const UIRect*>(u); break;
      case UIComponent::UIKind::Canvas: info.canvas = true; break;
      case UIComponent::UIKind::Graphic: ++info.graphics; break;
      case UIComponent::UIKind::Layout: break;
      case UIComponent::UIKind::Mask: info.mask = info.mask || u->isActiveAndEnabled(); break;
      case UIComponent::UIKind::Widget:
        if (u->isActiveAndEnabled())
          if (const GameObject* t = static_cast<UIBehaviour*>(u)->clipsChildrenOf()) info.clipTarget = t;
        break;
      case UIComponent::UIKind::Group:
        if (u->isActiveAndEnabled()) {
          auto* g = static_cast<CanvasGroup*>(u);
          info.alpha *= mathf::Clamp01(g->alpha);
          info.interactable = info.interactable && g->interactable;
          info.blocks = info.blocks && g->blocksRaycasts;
        }
        break;
    }
  }
  if (info.rect) info.alpha *= mathf::Clamp01(info.rect->motionAlpha);
  return info;
}

void Visit(GameObject* obj, const Rect& parentLocal, const UIXform& parentXf, bool root,
           const GameObject* parentClipTarget, WalkState st, const std::function<void(const UIVisit&)>& fn) {
  ObjectInfo info = Scan(obj);
  Rect local = Screen();
  UIXform xf;
  // A canvas is a root: its rect is the reference screen whatever sits above it.
  if (!root && !info.canvas)
    ChildUILayout(info.rect, obj->transform().localScale(), parentLocal, parentXf, local, xf);
  st.alpha *= info.alpha;
  st.interactable = st.interactable && info.interactable;
  st.blocks = st.blocks && info.blocks;
  Rect screen = Normalized(xf.Apply(local));
  if (info.graphics > 0) {
    const auto& comps = obj->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      UIComponent* u = comps[i]->asUI();
      if (!u || u->uiKind() != UIComponent::UIKind::Graphic || !u->isActiveAndEnabled()) continue;
      fn(UIVisit{static_cast<UIGraphic*>(u), screen, xf.scale, st.alpha, st.interactable, st.blocks, st.clipped,
                 st.clip, st.order});
    }
  }
  // Set after the object's own graphics were visited, so a mask limits its children and not
  // itself. A scroll rect's viewport is matched as the scroll rect's own object or a direct child
  // of it. Nested clips can only shrink.
  if (info.mask || info.clipTarget == obj || (parentClipTarget && parentClipTarget == obj)) {
    st.clip = st.clipped ? Intersect(st.clip, screen) : screen;
    st.clipped = true;
  }
  // Children may be added by the callbacks; index rather than iterate.
  const auto& children = obj->transform().children();
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* child = children[i];
    // Skipping an inactive child leaves out its whole subtree.
    if (!child->activeSelf() || child->destroyed()) continue;
    Visit(child, local, xf, false, info.clipTarget, st, fn);
  }
}
}  // namespace

void EnsureSystems() {
  // With no engine yet this returns before FirstTime is asked, so a later call can still install
  // the systems.
  if (!Engine::Exists() || !Engine::Get().FirstTime<struct UiSystemsInstalled>()) return;
  Engine& e = Engine::Get();
  // Before any Update, so that game code asking whether a touch is over the UI, and button
  // handlers, see this frame's layout and input.
  e.AddSystem(Engine::Phase::AfterInput, [] {
    UpdateLayouts();
    if (EventSystem* es = EventSystem::current()) es->Process();
  });
  e.AddSystem(Engine::Phase::BeforeRender, [] {
    DrawList& list = Engine::Get().currentDrawList();
    // Repeated because game code may have moved or added elements since the input phase.
    UpdateLayouts();
    DrawAll(list);
    DrawLabels(list);
    if (EventSystem* es = EventSystem::current()) es->DrawFocus(list);
  });
  Script::ClickLocator() = [](const std::string& name, Vec2& centre) { return LocateByName(name, centre); };
}

void Walk(const std::function<void(const UIVisit&)>& fn) {
  if (!Engine::Exists()) return;
  std::vector<Canvas*> roots;
  for (Component* found : Engine::Get().ObjectsOfType<Canvas>()) {
    Canvas* c = static_cast<Canvas*>(found);
    if (!c->enabled()) continue;
    GameObject* p = ParentOf(c->gameObject());
    // The search starts at the parent, since Canvas::Of would otherwise find c itself. It also
    // finds disabled canvases, so nothing under a disabled outer canvas is visited. A nested
    // canvas's own sortingOrder is not used.
    if (p && Canvas::Of(p)) continue;  // nested canvases draw with their root
    roots.push_back(c);
  }
  // Stable, so canvases of equal order keep the order they were found in.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) {
    WalkState st;
    st.order = c->sortingOrder;
    Visit(c->gameObject(), Screen(), UIXform{}, true, nullptr, st, fn);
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
  // Runs on across all canvases, so that graphics of canvases sharing a sortingOrder still get
  // rising numbers in walk order. Fully transparent graphics are skipped here and take no number,
  // though Walk still reports them to other callers.
  int n = 0;
  Walk([&](const UIVisit& v) {
    if (v.alpha <= 0) return;
    UIDrawContext ctx{list, v.screen, v.scale, v.alpha, v.clipped, v.clip,
                      DrawList::Key(SortingLayers::kUiLayerBase + v.canvasOrder, n++)};
    v.graphic->Draw(ctx);
  });
}

// Takes the first match in the engine's object order, not the topmost on screen. Objects of the
// same name that are inactive, outside an enabled canvas or not clickable are passed over; when
// none is left, centre stays unchanged.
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
