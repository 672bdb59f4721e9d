#include "platform/ui/EventSystem.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UITree.h"

namespace eng {

namespace {
struct CurrentState {
  Ref<EventSystem> current;
};
CurrentState& Cur(Engine& e) { return e.Local<CurrentState>(); }

// The nearest widget at or above the hit object (within its canvas) that takes this kind of input.
template <class Pred>
UIBehaviour* FindUp(GameObject* obj, Pred pred) {
  for (GameObject* o = obj; o;) {
    for (UIBehaviour* b : o->GetComponents<UIBehaviour>())
      if (b->isActiveAndEnabled() && pred(*b)) return b;
    // Tested after the object's own widgets, so a widget on the canvas object itself can still be
    // found.
    if (o->GetComponent<Canvas>()) break;
    Transform* p = o->transform().parent();
    o = p ? p->gameObject() : nullptr;
  }
  return nullptr;
}

PointerEventData Data(int id, Vec2 pos, Vec2 pressPos, Vec2 delta = {}) {
  PointerEventData e;
  e.pointerId = id;
  e.position = pos;
  e.pressPosition = pressPos;
  e.delta = delta;
  return e;
}
}  // namespace

EventSystem* EventSystem::current() {
  if (!Engine::Exists()) return nullptr;
  auto& s = Cur(Engine::Get());
  EventSystem* es = s.current.get();
  if (es && es->isActiveAndEnabled()) return es;
  s.current.reset();
  for (EventSystem* other : Engine::Get().FindObjectsOfType<EventSystem>())
    if (other->isActiveAndEnabled()) {
      s.current = other;
      return other;
    }
  return nullptr;
}

void EventSystem::Awake() { ui::EnsureSystems(); }

void EventSystem::OnEnable() {
  if (!Cur(engine()).current.get()) Cur(engine()).current = this;
}

void EventSystem::OnDisable() {
  // Presses in flight end without a click; the focused field lets go.
  for (auto& [id, p] : pointers_)
    if (UIBehaviour* c = p.click.get()) c->OnPointerUp(Data(id, p.lastPos, p.pressPos));
  pointers_.clear();
  SetSelected(nullptr);
  SetHovered(nullptr);
  focus_.Clear();
  if (Cur(engine()).current.get() == this) Cur(engine()).current.reset();
}

void EventSystem::SetSelected(UIBehaviour* s) {
  UIBehaviour* old = selected_.get();
  if (old == s) return;
  // Stored before the callbacks, so OnDeselect may select something else; OnSelect then runs only
  // if s is still the selection.
  selected_ = s;
  if (old) old->OnDeselect();
  if (s && selected_.get() == s) s->OnSelect();
}

bool EventSystem::Raycast(Vec2 p, UIRaycastHit& hit) {
  bool any = false;
  ui::Walk([&](const UIVisit& v) {
    if (!v.graphic->raycastTarget || !v.blocksRaycasts || !v.screen.Contains(p)) return;
    if (v.clipped && !v.clip.Contains(p)) return;
    hit.object = v.graphic->gameObject();
    // Graphics that are not interactable still count as hits and cover what lies below them; the
    // dispatching callers test this flag before they act.
    hit.interactable = v.interactable;
    any = true;  // later visits are drawn above, so the last hit wins
  });
  return any;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  Vec2 pos;
  if (pointerId < 0) {
    pos = Input::mousePosition();
  } else {
    bool found = false;
    for (const Touch& t : Input::touches())
      if (t.fingerId == pointerId) {
        pos = t.position;
        found = true;
      }
    if (!found) return false;
  }
  UIRaycastHit hit;
  return Raycast(pos, hit);
}

void EventSystem::Process() {
  bool pointerPressed = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
  for (const Touch& t : Input::touches()) pointerPressed = pointerPressed || t.phase == TouchPhase::Began;
  bool useMouse = !Input::touchSupported();
  if (useMouse) {
    Vec2 m = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) Press(-1, m);
    else if (pointers_.count(-1)) Move(-1, m);
    if (Input::GetMouseButtonUp(0)) Release(-1, m, false);
  }
  // Without a touch screen finger 0 mirrors the primary mouse button, which is handled above.
  bool mirrored = useMouse && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0) || pointers_.count(-1));
  std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    if (mirrored && t.fingerId == 0) continue;
    switch (t.phase) {
      case TouchPhase::Began: Press(t.fingerId, t.position); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
      case TouchPhase::Ended: Release(t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: Release(t.fingerId, t.position, true); break;
    }
  }
  // Fingers that vanished without an end (input reset) let go without a click.
  std::vector<int> gone;
  for (auto& [id, p] : pointers_) {
    if (id < 0) continue;
    bool present = false;
    for (const Touch& t : touches) present = present || t.fingerId == id;
    if (!present) gone.push_back(id);
  }
  for (int id : gone) Release(id, pointers_[id].lastPos, true);

  if (float wheel = Input::mouseScrollDelta(); wheel != 0) {
    UIRaycastHit hit;
    Vec2 m = Input::mousePosition();
    if (Raycast(m, hit) && hit.interactable)
      if (UIBehaviour* s = FindUp(hit.object, [](const UIBehaviour& b) { return b.HandlesScroll(); })) {
        PointerEventData e = Data(-1, m, m);
        e.scroll = wheel;
        s->OnScroll(e);
      }
  }
  UpdateHover(useMouse);
  // Whatever focuses a field this frame (a press on it) or keeps it focused has the keys too,
  // also in the frame whose Enter or Escape ends the editing.
  if (selected_.get()) Actions::GiveKeysToField();
  focus_.Process(pointerPressed, selected_.get() != nullptr);
}

// With no mouse activity and the same hovered widget, three frames return early and the fourth
// looks again. A hovered widget that has gone no longer matches hoverSeen_, so the next frame
// looks at once. hoverSeen_ is only compared, never dereferenced.
void EventSystem::UpdateHover(bool useMouse) {
  const bool acted = Input::mouseMoved() || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
  mouseSeen_ = mouseSeen_ || acted;
  // A still mouse over a moving menu: looking again every few frames is soon enough, and the
  // search through every widget is not made 60 times a second for nothing.
  if (!acted && hovered_.get() == hoverSeen_ && ++hoverWait_ < kHoverRecheckFrames) return;
  hoverWait_ = 0;
  UIBehaviour* under = nullptr;
  UIRaycastHit hit;
  if (useMouse && mouseSeen_ && Raycast(Input::mousePosition(), hit) && hit.interactable)
    under = FindUp(hit.object, [](const UIBehaviour& b) { return b.HandlesClick(); });
  SetHovered(under);
  hoverSeen_ = hovered_.get();
}

void EventSystem::SetHovered(UIBehaviour* w) {
  UIBehaviour* old = hovered_.get();
  if (old == w) return;
  hovered_ = w;
  if (old) old->OnPointerExit();
  if (w && hovered_.get() == w) w->OnPointerEnter();
}

void EventSystem::Press(int id, Vec2 pos) {
  // Canceled, so the old press ends without a click.
  if (pointers_.count(id)) Release(id, pos, true);  // a lost release: start over
  Pointer p;
  p.pressPos = p.lastPos = pos;
  UIRaycastHit hit;
  if (Raycast(pos, hit) && hit.interactable) {
    p.click = FindUp(hit.object, [](const UIBehaviour& b) { return b.HandlesClick(); });
    p.drag = FindUp(hit.object, [](const UIBehaviour& b) { return b.HandlesDrag(); });
  }
  // Recorded before any widget is called, so a callback that disables this system also ends this
  // press.
  pointers_[id] = p;
  UIBehaviour* click = p.click.get();
  // Pressing anywhere but on the selected widget deselects it, empty space included, before the
  // pressed widget hears of it.
  if (selected_.get() && selected_.get() != click) SetSelected(nullptr);
  if (click) click->OnPointerDown(Data(id, pos, pos));
}

void EventSystem::Move(int id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  Vec2 delta = pos - p.lastPos;
  p.lastPos = pos;
  Ref<UIBehaviour> drag = p.drag;
  // With a threshold of 10, a press at x = 100 that moves to 106 and then 112 starts dragging on
  // the second move, with a delta of 12 rather than 6.
  if (!p.dragging && drag && Vec2::Distance(pos, p.pressPos) >= dragThreshold) {
    p.dragging = true;
    delta = pos - p.pressPos;  // the content follows the finger from where it went down
    Ref<UIBehaviour> click = p.click;
    // A widget that takes both clicks and drags keeps its click, so it can still be clicked after
    // a drag.
    if (click.get() != drag.get()) p.click.reset();
    drag->OnBeginDrag(Data(id, pos, p.pressPos));
    // A drag steals the press: the button under it will not click.
    if (click && click.get() != drag.get()) click->OnPointerUp(Data(id, pos, p.pressPos));
  }
  // The callbacks above may have cleared pointers_, for example by disabling this system, which
  // would leave p dangling; hence the second lookup.
  auto again = pointers_.find(id);
  if (again != pointers_.end() && again->second.dragging && drag && (delta.x != 0 || delta.y != 0))
    drag->OnDrag(Data(id, pos, again->second.pressPos, delta));
}

void EventSystem::Release(int id, Vec2 pos, bool canceled) {
  // The last stretch of movement can still start a drag, which then takes the click away.
  if (!canceled) Move(id, pos);
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer p = it->second;
  // Erased before the callbacks, so nothing they trigger can release this pointer a second time;
  // the copy in p carries on.
  pointers_.erase(it);
  PointerEventData e = Data(id, pos, p.pressPos);
  if (UIBehaviour* click = p.click.get()) {
    click->OnPointerUp(e);
    UIRaycastHit hit;
    UIBehaviour* now = nullptr;
    if (!canceled && Raycast(pos, hit) && hit.interactable)
      now = FindUp(hit.object, [](const UIBehaviour& b) { return b.HandlesClick(); });
    // A click needs the release over the widget that was pressed, and that widget must have
    // survived its own OnPointerUp.
    if (now == click && p.click.get()) click->OnPointerClick(e);
  }
  // A canceled drag gets its end call too.
  if (p.dragging)
    if (UIBehaviour* d = p.drag.get()) d->OnEndDrag(e);
}

}  // namespace eng
