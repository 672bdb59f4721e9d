#pragma once
// UI layout: canvases, rectangles anchored in their parents, canvas groups and clipping masks.
//
// UI lives in reference pixels (1080 x 1920) with y DOWN, like the rest of the screen space:
// an anchor or pivot of (0, 0) is the top-left corner of the parent, (1, 1) the bottom-right,
// and a positive anchoredPosition.y moves an element down. UI objects are children (at any
// depth) of an object with a Canvas, whose rect is the whole reference screen. The object's
// Transform only contributes its local scale (about the pivot, inherited by children);
// position a UI element with anchoredPosition, not with the Transform. Animation clips that
// move a UI object (PositionX/PositionY) move its anchoredPosition, with y UP like every other
// animated position: a clip's PositionY of -300 puts the element 300 pixels below its place.
#include "platform/anim/Animatable.h"
#include "platform/core/GameObject.h"

namespace eng {

// The common base of the UI's components, so that the tree walk sorts an object's components
// with one cast each (it runs for every element several times a frame).
class UIComponent : public Component {
 public:
  enum class UIKind : uint8_t { Canvas, Rect, Group, Mask, Graphic, Widget, Layout };
  virtual UIKind uiKind() const = 0;
  UIComponent* asUI() final { return this; }
};

class Canvas : public UIComponent {
 public:
  UIKind uiKind() const override { return UIKind::Canvas; }
  int sortingOrder = 0;  // canvases with a higher order draw above (and take input before) lower ones
  void Awake() override;
  // The nearest canvas at or above obj; none when obj is not part of a UI tree.
  static Canvas* Of(const GameObject* obj);
};

class UIRect : public UIComponent, public IAnimatableValue {
 public:
  UIKind uiKind() const override { return UIKind::Rect; }
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  // pivot's offset from the anchor reference point
  Vec2 sizeDelta{100, 100};     // size minus the anchors' span

  // The rect in the parent's layout space (unscaled), from the parent's rect.
  Rect Resolve(const Rect& parent) const;
  // Convenience setters for the common cases.
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);  // fill the parent with margins
  void Place(Vec2 anchor, Vec2 position, Vec2 size);  // anchor and pivot both at `anchor`
  Rect screenRect() const;

  bool GetAnimatedValue(AnimProp p, float& out) const override;
  bool SetAnimatedValue(AnimProp p, float v) override;
  bool SetMotionFade(float alpha) override {
    motionAlpha = alpha;
    return true;
  }
  // The opacity a clip's movement gives this element with reduced motion; 1 otherwise.
  float motionAlpha = 1;
};

// A scale-and-offset mapping from an element's layout space to the screen.
struct UIXform {
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  Vec2 Apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
  Rect Apply(const Rect& r) const {
    Vec2 a = Apply(Vec2{r.x, r.y});
    return {a.x, a.y, r.w * scale.x, r.h * scale.y};
  }
};

// An element's rect in its own layout space and the mapping to the screen; objects without a
// UIRect fill their parent. Returns false (and the whole screen) outside any canvas.
bool ComputeUILayout(const GameObject* obj, Rect& local, UIXform& toScreen);
Rect UIScreenRect(const GameObject* obj);
// The rect and mapping of a child given its parent's (used by the UI tree walk).
void ChildUILayout(const GameObject* child, const Rect& parentLocal, const UIXform& parentXf, Rect& local,
                   UIXform& xf);
void ChildUILayout(const UIRect* rect, Vec2 localScale, const Rect& parentLocal, const UIXform& parentXf,
                   Rect& local, UIXform& xf);

// Fades and disables a whole subtree: alpha multiplies every graphic under it.
class CanvasGroup : public UIComponent, public IAnimatableColor {
 public:
  UIKind uiKind() const override { return UIKind::Group; }
  float alpha = 1;
  bool interactable = true;    // false: buttons and fields below ignore the pointer
  bool blocksRaycasts = true;  // false: the pointer passes through everything below
  // Clips fade a group through its alpha; the colour channels have no meaning here.
  Color GetAnimatedColor() const override { return {1, 1, 1, alpha}; }
  void SetAnimatedColor(Color c) override { alpha = c.a; }
};

// Clips the drawing and the pointer hits of everything below it to its rect.
class RectMask2D : public UIComponent {
 public:
  UIKind uiKind() const override { return UIKind::Mask; }
};

}  // namespace eng
