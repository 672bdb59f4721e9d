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

void Button::OnPointerEnter() {
  hovered_ = true;
  ApplyTint();
}

void Button::OnPointerExit() {
  hovered_ = false;
  ApplyTint();
}

void Button::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  ApplyTint();
}

void Button::ApplyTint() {
  UIGraphic* g = targetGraphic.get();
  if (!g) g = GetComponent<UIImage>();
  if (!g) return;
  g->tint = !interactable ? disabledTint : pressed_ ? pressedTint : Color::White();
  // The pressed look wins over the hover light: the button goes down under the pointer.
  g->glow = interactable && hovered_ && !pressed_ ? hoverGlow : 0.0f;
}

}  // namespace eng
