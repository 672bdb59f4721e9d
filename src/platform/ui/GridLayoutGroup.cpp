/*
 * Places the active children in fixed-size cells by writing their UIRects, then sets the object's
 * own height from the number of children placed. It writes only anchors, sizes and positions;
 * screen rects follow when the layout is next computed.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>

#include "platform/ui/UIRect.h"
#include "platform/ui/UITree.h"

namespace eng {

void GridLayoutGroup::Awake() { ui::EnsureSystems(); }

float GridLayoutGroup::PreferredHeight(int childCount) const {
  int cols = std::max(1, constraintCount);
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no children give 0, which
  // leaves just the padding.
  int rows = (childCount + cols - 1) / cols;
  float h = padding.top + padding.bottom;
  if (rows > 0) h += static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  return h;
}

void GridLayoutGroup::SetLayout() {
  int cols = std::max(1, constraintCount);
  int i = 0;
  for (GameObject* child : transform().children()) {
    // Skipped children don't advance i, so they leave no hole in the grid.
    if (!child->activeSelf() || child->destroyed()) continue;
    UIRect* r = child->GetComponent<UIRect>();
    if (!r) r = child->AddComponent<UIRect>();
    int row = i / cols, col = i % cols;
    // With both anchors on the parent's top-left corner the span is zero, so sizeDelta is the
    // cell's whole size.
    r->anchorMin = r->anchorMax = {0, 0};
    r->sizeDelta = cellSize;
    // Keep the child's own pivot: place it inside the cell accordingly.
    r->anchoredPosition = {padding.left + static_cast<float>(col) * (cellSize.x + spacing.x) + r->pivot.x * cellSize.x,
                           padding.top + static_cast<float>(row) * (cellSize.y + spacing.y) + r->pivot.y * cellSize.y};
    ++i;
  }
  if (!fitHeight) return;
  UIRect* self = GetComponent<UIRect>();
  if (!self) return;
  float h = PreferredHeight(i);
  Rect parentLocal;
  UIXform xf;
  if (Transform* p = transform().parent()) ComputeUILayout(p->gameObject(), parentLocal, xf);
  // With stretched vertical anchors the size delta is relative to the anchors' span.
  self->sizeDelta.y = h - parentLocal.h * (self->anchorMax.y - self->anchorMin.y);
}

}  // namespace eng
