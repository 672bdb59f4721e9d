#pragma once
// Vertical scrolling of a content rect inside a viewport that clips it. Drag with a pointer or
// turn the mouse wheel over it. The content stays inside the viewport's range (clamped); when
// it fits, it sits at the top and the position reads 1.
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"

namespace eng {

class ScrollRect : public UIBehaviour {
 public:
  Ref<UIRect> content;   // usually a child of the viewport, anchored at its top
  Ref<UIRect> viewport;  // none: this object's own rect; it clips what is below it
  bool vertical = true;
  float scrollSensitivity = 60;  // reference pixels per wheel step
  Event<float> onValueChanged;   // the normalised position, after it moves

  // 1 shows the top of the content, 0 its bottom.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  void ScrollBy(float screenDy);  // moves the content down by screenDy pixels, clamped
  void Clamp();                   // keeps the content in range (layout changes call it)
  // Scrolls the least that shows the whole of `screenRect` (a child of the content), with
  // `margin` pixels to spare where the content allows.
  void ScrollIntoView(const Rect& screenRect, float margin = 0);
  GameObject* viewportObject() const;
  const GameObject* clipsChildrenOf() const override { return viewportObject(); }

  bool HandlesDrag() const override { return vertical; }
  bool HandlesScroll() const override { return vertical; }
  void OnDrag(const PointerEventData& e) override { ScrollBy(e.delta.y); }
  void OnScroll(const PointerEventData& e) override { ScrollBy(e.scroll * scrollSensitivity); }

 private:
  // Screen extents: the viewport's top and height, the content's top and height, and the
  // content parent's vertical scale (pixels per unit of anchoredPosition).
  bool Metrics(float& viewTop, float& viewH, float& contentTop, float& contentH, float& scaleY) const;
  float lastReported_ = -1;
};

}  // namespace eng
