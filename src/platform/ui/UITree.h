#pragma once
// The walk over every active canvas in drawing order, shared by drawing and pointer hits, and
// the per-engine systems that run layout, dispatch and drawing.
#include <functional>

#include "platform/ui/Graphic.h"

namespace eng {

struct UIVisit {
  UIGraphic* graphic;
  Rect screen;
  Vec2 scale;
  float alpha;
  bool interactable, blocksRaycasts;
  bool clipped;
  Rect clip;
  int canvasOrder;
};

namespace ui {
// Installs the UI systems and the script click locator once per engine.
void EnsureSystems();
// Visits the enabled graphics of active canvases, bottom to top.
void Walk(const std::function<void(const UIVisit&)>& fn);
// Grid layouts, then scroll clamping.
void UpdateLayouts();
void DrawAll(DrawList& list);
// The screen centre of the first active UI element with this name (raycast target or button).
bool LocateByName(const std::string& name, Vec2& centre);
}  // namespace ui

}  // namespace eng

namespace eng::ui {
void DrawLabels(DrawList& list);  // the immediate-mode labels of this frame, then forgets them
}  // namespace eng::ui
