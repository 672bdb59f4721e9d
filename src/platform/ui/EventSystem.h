#pragma once
// The UI's input dispatcher. Each frame, before any Update, it finds what each pointer (the
// mouse, every touch) is over: the raycast-target graphic drawn last, on the canvas drawn last.
// It sends presses, releases, clicks, drags and wheel turns to the widgets there. Only the
// current event system dispatches, so a second one in the scene does nothing.
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Selectable.h"

namespace eng {

struct UIRaycastHit {
  GameObject* object = nullptr;  // the graphic's object
  bool interactable = true;      // false under a non-interactable canvas group
};

class EventSystem : public Component {
 public:
  float dragThreshold = 10;  // reference pixels a press moves before it becomes a drag

  static EventSystem* current();
  // Whether the pointer (-1 the mouse, else the touch with this finger id) is over any raycast
  // target of an active canvas. Works without an event system too.
  static bool IsPointerOverGameObject(int pointerId = -1);
  static bool Raycast(Vec2 screenPoint, UIRaycastHit& hit);

  UIBehaviour* selected() const { return selected_.get(); }
  void SetSelected(UIBehaviour* s);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Process();  // one frame of dispatch (called by the engine's UI system)
  // The button framed by keyboard or pad navigation, if any, and its frame.
  Button* focused() const { return focus_.focused(); }
  void DrawFocus(DrawList& list) const { focus_.Draw(list); }

 private:
  struct Pointer {
    Vec2 pressPos, lastPos;
    Ref<UIBehaviour> click, drag;
    bool dragging = false;
  };
  void Press(int id, Vec2 pos);
  void Move(int id, Vec2 pos);
  void Release(int id, Vec2 pos, bool canceled);
  // The widget under the mouse gets enter and exit calls; none without a mouse in use.
  void UpdateHover(bool useMouse);
  void SetHovered(UIBehaviour* w);
  std::map<int, Pointer> pointers_;
  Ref<UIBehaviour> hovered_;
  bool mouseSeen_ = false;  // the mouse has moved or pressed: its position means something
  static constexpr int kHoverRecheckFrames = 4;
  int hoverWait_ = 0;
  const UIBehaviour* hoverSeen_ = nullptr;  // what the last look found (a widget may since be gone)
  Ref<UIBehaviour> selected_;
  FocusNavigator focus_;
};

}  // namespace eng
