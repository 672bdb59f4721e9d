/*
 * Edits one line of text at its end while the field has focus. Code and keyboard changes alike
 * pass through the filter before they are stored, and then refresh the text, caret and
 * placeholder. Focus is gained and given up through the current event system when there is one, so
 * that its selection and the field agree; otherwise the field calls its own select handlers.
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace eng {

std::string InputField::Filter(const std::string& value) const {
  std::string out;
  size_t count = 0;
  size_t i = 0;
  while (i < value.size()) {
    // One UTF-8 character at a time, so a limit never cuts one in half.
    size_t len = 1;
    // The lead byte tells the character's length: "é" starts with 0xC3, so two bytes are taken and
    // count as one.
    unsigned char lead = static_cast<unsigned char>(value[i]);
    if (lead >= 0xF0) len = 4;
    else if (lead >= 0xE0) len = 3;
    else if (lead >= 0xC0) len = 2;
    std::string ch = value.substr(i, len);
    i += len;
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    if (ch == "\n" || ch == "\r") continue;  // one line only
    if (contentType == ContentType::IntegerNumber) {
      bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
      // A minus is kept only as the first character: "1-2" becomes "12".
      bool leadingMinus = ch == "-" && out.empty();
      if (!digit && !leadingMinus) continue;
    }
    out += ch;
    ++count;
  }
  return out;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text_ = Filter(value);
  Refresh();
}

void InputField::SetText(const std::string& value) {
  std::string before = text_;
  SetTextWithoutNotify(value);
  // The filtered text is compared, so a letter typed into an integer field raises nothing.
  if (text_ != before) onValueChanged(text_);
}

void InputField::ActivateInputField() {
  if (EventSystem* es = EventSystem::current()) {
    es->SetSelected(this);
  } else {
    OnSelect();
  }
}

void InputField::DeactivateInputField() {
  EventSystem* es = EventSystem::current();
  if (es && es->selected() == this) {
    es->SetSelected(nullptr);
  } else {
    OnDeselect();
  }
}

void InputField::OnPointerDown(const PointerEventData&) {
  if (interactable) ActivateInputField();
}

void InputField::OnSelect() {
  if (!interactable || focused_) return;
  focused_ = true;
  focusTime_ = engine().realTime;
  Refresh();
}

void InputField::OnDeselect() {
  // Ends each edit once: a second call, even from within onEndEdit, finds the focus already gone
  // and returns.
  if (!focused_) return;
  focused_ = false;
  Refresh();
  onEndEdit(text_);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  std::string next = text_;
  // Typed text first, then the backspaces of the same frame.
  next += Input::inputString();
  // The limit applies only after this: with a limit of 3, "abc" plus a typed "d" and a Backspace
  // stays "abc".
  if (Input::GetKeyDown(Key::Backspace)) Utf8PopBack(next);
  if (next != text_) SetText(next);
  // Enter ends the editing, and so does Escape (the keys are the field's: it goes back nowhere).
  if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Escape)) {
    DeactivateInputField();
    return;
  }
  Refresh();
}

void InputField::Refresh() {
  if (UIText* t = textComponent.get()) {
    t->text = text_;
    bool blinkOn = true;
    if (caretBlinkRate > 0) {
      // Counted from the moment of focus, so the caret starts visible; at 0.85 blinks a second it
      // shows for about 0.59 s, then hides as long.
      double phase = (engine().realTime - focusTime_) * caretBlinkRate;
      blinkOn = phase - std::floor(phase) < 0.5;
    }
    t->showCaret = focused_ && blinkOn;
  }
  if (UIText* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace eng
