#pragma once
// Lays out the active children of its object in a grid, row by row from the top-left, and
// (with fitHeight) grows its own height to hold every row, so a scroll view's content grows.
#include "platform/ui/UIRect.h"

namespace eng {

struct RectPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public UIComponent {
 public:
  UIKind uiKind() const override { return UIKind::Layout; }
  int constraintCount = 1;  // columns
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  RectPadding padding;
  bool fitHeight = true;

  void Awake() override;
  // Places the children now; the UI also does it every frame before input and drawing.
  void SetLayout();
  float PreferredHeight(int childCount) const;
};

}  // namespace eng
