#pragma once
// A button: runs its listeners when a pointer that pressed it is released over it.
#include <functional>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace eng {

class ButtonClickedEvent {
 public:
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public UIBehaviour {
 public:
  ButtonClickedEvent onClick;
  Ref<UIGraphic> targetGraphic;  // none: the image on the button's own object
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};
  float hoverGlow = 0.14f;  // a mouse over the button brightens it a little

  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  bool HandlesClick() const override { return true; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
  void OnPointerEnter() override;
  void OnPointerExit() override;
  void OnDisable() override;
  void LateUpdate() override { ApplyTint(); }
  void ApplyTint();

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace eng
