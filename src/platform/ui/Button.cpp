#include "platform/ui/Button.h"

namespace eng {

void ButtonClickedEvent::Invoke() const {
  // A listener may add or remove listeners (or destroy the button): run a copy.
  auto copy = listeners_;
  for (auto& fn : copy)
    if (fn) fn();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  pressed_ = true;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Button::ApplyTint() {
  UIGraphic* g = targetGraphic.get();
  if (!g) g = GetComponent<UIImage>();
  if (!g) return;
  g->tint = !interactable ? disabledTint : pressed_ ? pressedTint : Color::White();
}

}  // namespace eng
