/*
 * Turns anchored rectangles into screen rectangles. Each rect is resolved in its parent's unscaled
 * layout space, while a separate mapping gathers the local scales, so a scale does not alter how
 * children are anchored. ComputeUILayout climbs to the canvas and builds both on the way back
 * down, one ChildUILayout call per level.
 */
#include "platform/ui/UIRect.h"

#include "platform/anim/AnimationClip.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UITree.h"
#include "platform/render/Surface.h"

namespace eng {

void Canvas::Awake() { ui::EnsureSystems(); }

Canvas* Canvas::Of(const GameObject* obj) {
  for (const GameObject* o = obj; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (Canvas* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

Rect UIRect::Resolve(const Rect& p) const {
  float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
  float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
  // The anchors' span plus sizeDelta is the size. In a parent 1080 wide the default fields give w
  // = 100 and px = 540, so x = 540 - 50 = 490.
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void UIRect::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // Margins of 10 left and 30 right in a parent 100 wide give a size of -40 and a position of -10:
  // the rect runs from 10 to 70.
  sizeDelta = {-(left + right), -(top + bottom)};
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void UIRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

// The sign of y flips here and in SetAnimatedValue alike, so a value read and written back moves
// nothing.
bool UIRect::GetAnimatedValue(AnimProp p, float& out) const {
  if (p == AnimProp::PositionX) out = anchoredPosition.x;
  else if (p == AnimProp::PositionY) out = -anchoredPosition.y;
  else return false;
  return true;
}

bool UIRect::SetAnimatedValue(AnimProp p, float v) {
  if (p == AnimProp::PositionX) anchoredPosition.x = v;
  else if (p == AnimProp::PositionY) anchoredPosition.y = -v;
  else return false;
  return true;
}

Rect UIRect::screenRect() const { return UIScreenRect(gameObject()); }

namespace {
// The whole surface, as wide as the scene has it.
Rect Screen() { return {0, 0, Surface::Width(), Surface::Height()}; }

GameObject* ParentOf(const GameObject* o) {
  Transform* p = o->transform().parent();
  return p ? p->gameObject() : nullptr;
}
}  // namespace

void ChildUILayout(const GameObject* child, const Rect& parentLocal, const UIXform& parentXf, Rect& local,
                   UIXform& xf) {
  ChildUILayout(child->GetComponent<UIRect>(), child->transform().localScale(), parentLocal, parentXf, local, xf);
}

void ChildUILayout(const UIRect* r, Vec2 k, const Rect& parentLocal, const UIXform& parentXf, Rect& local,
                   UIXform& xf) {
  local = r ? r->Resolve(parentLocal) : parentLocal;
  Vec2 pv = r ? r->pivot : Vec2{0.5f, 0.5f};
  Vec2 P{local.x + local.w * pv.x, local.y + local.h * pv.y};
  // Scale about the pivot, then the parent's mapping: x -> parentXf(P + k (x - P)).
  xf.scale = {parentXf.scale.x * k.x, parentXf.scale.y * k.y};
  // Keeps the pivot in place: under an identity parent, P.x = 100 and k.x = 2 give an offset of
  // -100, so 100 maps to 100 and 90 to 80.
  xf.offset = {parentXf.offset.x + parentXf.scale.x * (P.x - k.x * P.x),
               parentXf.offset.y + parentXf.scale.y * (P.y - k.y * P.y)};
}

bool ComputeUILayout(const GameObject* obj, Rect& local, UIXform& xf) {
  local = Screen();
  xf = UIXform{};
  if (!obj) return false;
  // A canvas is a root: its rect is the reference screen whatever sits above it.
  if (obj->GetComponent<Canvas>()) return true;
  GameObject* parent = ParentOf(obj);
  // Without a canvas the topmost object stands for the whole screen, and objects below it are
  // still laid out from there, with false as the result.
  if (!parent) return false;
  Rect pl;
  UIXform px;
  bool inCanvas = ComputeUILayout(parent, pl, px);
  ChildUILayout(obj, pl, px, local, xf);
  return inCanvas;
}

Rect UIScreenRect(const GameObject* obj) {
  Rect local;
  UIXform xf;
  ComputeUILayout(obj, local, xf);
  return xf.Apply(local);
}

}  // namespace eng
