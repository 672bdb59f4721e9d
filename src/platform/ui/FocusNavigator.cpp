#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Actions.h"
#include "platform/render/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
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

// The scroll rect whose content holds the button, if any.
ScrollRect* ScrollerOf(const Button* b) {
  for (Transform* t = b->transform().parent(); t; t = t->parent()) {
    ScrollRect* s = t->gameObject()->GetComponent<ScrollRect>();
    if (s && s->isActiveAndEnabled() && s->content) return s;
  }
  return nullptr;
}

bool IsOnScreen(Button* b) {
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
  return ButtonAt(UIScreenRect(b->gameObject()).Center()) == b;
}

bool IsUnder(const GameObject* o, const GameObject* root) {
  for (const GameObject* g = o; g;) {
    if (g == root) return true;
    const Transform* p = g->transform().parent();
    g = p ? p->gameObject() : nullptr;
  }
  return false;
}

// A button of a scrolling list outside its viewport can still be reached: the list scrolls
// to it, unless something (a dialog) covers the list where it would come into view.
bool ScrollsIntoView(Button* b) {
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
  const ScrollRect* s = ScrollerOf(b);
  if (!s) return false;
  const Rect v = UIScreenRect(s->viewportObject());
  const Vec2 c = UIScreenRect(b->gameObject()).Center();
  if (v.Contains(c) || v.h < 2) return false;  // in view: on screen or covered, not scrolled to
  const Vec2 inView{std::clamp(c.x, v.x + 1, v.x + v.w - 1), std::clamp(c.y, v.y + 1, v.y + v.h - 1)};
  UIRaycastHit hit;
  return EventSystem::Raycast(inView, hit) && hit.interactable && IsUnder(hit.object, s->gameObject());
}

bool IsReachable(Button* b) { return IsOnScreen(b) || ScrollsIntoView(b); }

// Two places in reading order: by rows (centres within half the smaller height share one),
// each row left to right.
bool ReadsBefore(const Rect& a, const Rect& b) {
  const Vec2 ca = a.Center(), cb = b.Center();
  const float rowTolerance = std::min(a.h, b.h) * 0.5f;
  if (std::fabs(ca.y - cb.y) > rowTolerance) return ca.y < cb.y;
  return ca.x < cb.x;
}
}  // namespace

std::vector<Button*> FocusNavigator::Reachable() {
  std::vector<Button*> out;
  if (!Engine::Exists()) return out;
  // A scrolling list reads as one block where its viewport is, its buttons in their own order
  // within it, however far it is scrolled.
  struct Entry {
    Button* button;
    const ScrollRect* list;
    Rect place, own;
  };
  std::vector<Entry> entries;
  for (Button* b : Engine::Get().FindObjectsOfType<Button>()) {
    if (!IsReachable(b)) continue;
    const ScrollRect* list = ScrollerOf(b);
    const Rect own = UIScreenRect(b->gameObject());
    entries.push_back({b, list, list ? UIScreenRect(list->viewportObject()) : own, own});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.list && a.list == b.list) return ReadsBefore(a.own, b.own);
    return ReadsBefore(a.place, b.place);
  });
  for (const Entry& e : entries) out.push_back(e.button);
  return out;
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
      // The list follows the frame, so every level of a long list can be reached.
      if (ScrollRect* list = ScrollerOf(focused_.get())) {
        constexpr float kMargin = 24;  // room for the frame drawn around the button
        list->ScrollIntoView(UIScreenRect(focused_->gameObject()), kMargin);
      }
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
  if (!b || !IsOnScreen(b)) return;  // scrolled away with the wheel: the next move brings it back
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
