/*
 * Collects text labels as they are requested and passes them on together when the frame is drawn.
 * The waiting items belong to the engine instance, and drawing empties the list, so a label must
 * be requested again for each frame.
 */
#include "platform/ui/GUI.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UITree.h"

namespace eng {

namespace {
struct Labels {
  std::vector<DrawItem> items;
};
Labels& L() { return Engine::Get().Local<Labels>(); }
// Above every canvas, whatever its sorting order.
constexpr int kLabelLayer = SortingLayers::kUiLayerBase + (1 << 20);
}  // namespace

void GUI::Label(Rect r, const std::string& text, float fontSize, Color color, TextAlign align, TextVAlign valign) {
  if (!Engine::Exists()) return;
  ui::EnsureSystems();
  // The sizes are tested as !(x > 0) because that also turns away NaN.
  if (text.empty() || color.a <= 0 || !(fontSize >= 1) || !(r.w > 0) || !(r.h > 0)) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.text = text;
  d.fontSize = fontSize;
  d.color = color;
  d.rect = r;
  d.wrap = true;
  d.align = align;
  d.valign = valign;
  L().items.push_back(std::move(d));
}

void ui::DrawLabels(DrawList& list) {
  auto& l = L();
  int n = 0;
  for (auto& d : l.items) {
    d.sortKey = DrawList::Key(kLabelLayer, n++);
    list.Add(std::move(d));
  }
  l.items.clear();
}

}  // namespace eng
