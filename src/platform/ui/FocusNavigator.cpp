#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Actions.h"
#include "platform/render/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UITree.h"

namespace eng {

namespace {
// The button at or above the object a ray hits, as the event system finds what to click.
Button* ButtonAt(Vec2 p) {
  UIRaycastHit hit;
  if (!EventSystem::Raycast(p, hit) || !hit.interactable) return nullptr;
  for (GameObject* o = hit.object; o;) {
    for (UIBehaviour* b : o->GetComponents<UIBehaviour>())
      if (b->isActiveAndEnabled() && b->HandlesClick()) return dynamic_cast<Button*>(b);
    if (o->GetComponent<Canvas>()) break;
    Transform* parent = o->transform().parent();
    o = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

bool IsReachable(Button* b) {
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
  return ButtonAt(UIScreenRect(b->gameObject()).Center()) == b;
}
}  // namespace

std::vector<Button*> FocusNavigator::Reachable() {
  std::vector<Button*> out;
  if (!Engine::Exists()) return out;
  for (Button* b : Engine::Get().FindObjectsOfType<Button>())
    if (IsReachable(b)) out.push_back(b);
  // Buttons whose centres lie within half a button's height share a row.
  std::vector<Rect> rects;
  for (Button* b : out) rects.push_back(UIScreenRect(b->gameObject()));
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Vec2 ca = rects[a].Center(), cb = rects[b].Center();
    const float rowTolerance = std::min(rects[a].h, rects[b].h) * 0.5f;
    if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y < cb.y;
    return ca.x < cb.x;
  });
  std::vector<Button*> sorted;
  for (size_t i : order) sorted.push_back(out[i]);
  return sorted;
}

void FocusNavigator::Process(bool pointerPressed, bool fieldSelected) {
  if (pointerPressed) focused_.reset();
  // A panel that closed or covered the framed button takes the frame with it.
  if (focused_ && !IsReachable(focused_.get())) focused_.reset();
  const bool shown = focused_.get() != nullptr;
  const bool next = Actions::FocusNextDown(shown);
  const bool previous = Actions::FocusPreviousDown(shown);
  if (next || previous) {
    std::vector<Button*> buttons = Reachable();
    if (buttons.empty()) {
      focused_.reset();
    } else {
      auto at = std::find(buttons.begin(), buttons.end(), focused_.get());
      const long n = static_cast<long>(buttons.size());
      long i = at == buttons.end() ? (next ? 0 : n - 1) : (at - buttons.begin()) + (next ? 1 : -1);
      focused_ = buttons[static_cast<size_t>((i % n + n) % n)];
    }
    return;
  }
  Button* b = focused_.get();
  if (!b || fieldSelected || !Actions::SubmitDown()) return;
  // The key pressed the button; it does not also fire the launcher behind it.
  Actions::ConsumeSubmit();
  PointerEventData e;
  e.position = e.pressPosition = UIScreenRect(b->gameObject()).Center();
  b->OnPointerClick(e);
}

void FocusNavigator::Draw(DrawList& list) const {
  Button* b = focused_.get();
  if (!b || !b->isActiveAndEnabled()) return;
  const Rect r = UIScreenRect(b->gameObject());
  constexpr float kGap = 8, kWidth = 9;
  const Rect outer{r.x - kGap - kWidth, r.y - kGap - kWidth, r.w + 2 * (kGap + kWidth), r.h + 2 * (kGap + kWidth)};
  const Rect sides[] = {{outer.x, outer.y, outer.w, kWidth},
                        {outer.x, outer.y + outer.h - kWidth, outer.w, kWidth},
                        {outer.x, outer.y + kWidth, kWidth, outer.h - 2 * kWidth},
                        {outer.x + outer.w - kWidth, outer.y + kWidth, kWidth, outer.h - 2 * kWidth}};
  // Above every canvas, in a warm white that reads on the game's dark and bright panels alike.
  int order = 0;
  for (const Rect& side : sides) {
    DrawItem d;
    d.kind = DrawItem::Kind::Solid;
    d.rect = side;
    d.color = {1.0f, 0.93f, 0.55f, 0.95f};
    d.sortKey = DrawList::Key(SortingLayers::kUiLayerBase + 0x7fff, order++);
    list.Add(std::move(d));
  }
}

}  // namespace eng
