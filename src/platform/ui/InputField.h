#pragma once
// A one-line text field: a press focuses it, typed text is appended, Backspace removes the
// last character, Enter or Escape (or a press elsewhere) ends the editing.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace eng {

class InputField : public UIBehaviour {
 public:
  enum class ContentType { Standard, IntegerNumber };
  Ref<UIText> textComponent;  // shows the text (and the caret while focused)
  Ref<UIText> placeholder;    // shown instead while the text is empty and the field not focused
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;     // in characters; 0 means no limit
  float caretBlinkRate = 0.85f;  // blinks a second

  Event<const std::string&> onValueChanged;  // the new text, after every change
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Setting from code filters the value like typing does and raises onValueChanged if it changed.
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  bool HandlesClick() const override { return true; }
  void OnPointerDown(const PointerEventData&) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Start() override { Refresh(); }
  void Update() override;
  void OnDisable() override;

  // Keeps what this field's content type and limit allow of `value`.
  std::string Filter(const std::string& value) const;

 private:
  void Refresh();
  std::string text_;
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace eng
