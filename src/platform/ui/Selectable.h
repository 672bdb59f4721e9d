#pragma once
// The pointer-facing side of UI widgets. The event system walks up from the graphic under the
// pointer to the nearest widget that handles clicks (buttons, input fields) and the nearest one
// that handles drags (scroll rects), and calls them.
#include "platform/core/GameObject.h"
#include "platform/ui/UIRect.h"

namespace eng {

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, else the finger id
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;          // drags: movement since the last call
  float scroll = 0;    // wheel steps, positive away from the user
};

class UIBehaviour : public UIComponent {
 public:
  UIKind uiKind() const override { return UIKind::Widget; }
  // The object whose children this widget clips (a scroll rect's viewport), if any.
  virtual const GameObject* clipsChildrenOf() const { return nullptr; }
  bool interactable = true;
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnScroll(const PointerEventData&) {}
  // The mouse came over the widget or left it (desktop only: a finger does not hover).
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  // Selection (keyboard focus): an input field is selected by a press on it and deselected by a
  // press elsewhere.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace eng
