#include "editor/LevelEditorUI.h"

#include <charconv>

#include "editor/LevelEditor.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"

namespace bubble {

using namespace eng;

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

int32_t LevelEditorUI::ParseLevelNumber(const std::string& value) {
  size_t begin = 0, end = value.size();
  while (begin < end && IsSpace(value[begin])) ++begin;
  while (end > begin && IsSpace(value[end - 1])) --end;
  // from_chars takes a minus but not a plus.
  if (begin < end && value[begin] == '+') {
    ++begin;
    // Without this check "+-5" would pass, because from_chars accepts the minus left after the
    // plus is skipped.
    if (begin < end && value[begin] == '-') return 0;
  }
  if (begin == end) return 0;
  int32_t n = 0;
  const char* first = value.data() + begin;
  const char* last = value.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, n, 10);
  // Both tests are needed: "12a" parses as 12 but stops before the end, while 99999999999 is
  // consumed whole and fails only through ec.
  if (ec != std::errc() || ptr != last) return 0;
  return n;
}

void LevelEditorUI::LoadBtn_OnClick() {
  PlayButtonClick();
  LevelEditor* editor = levelEditor.get();
  if (!editor) return;
  if (editor->LoadLevel()) Log::Info("Level #" + std::to_string(editor->LevelNumber()) + " loaded.");
}

void LevelEditorUI::SaveBtn_OnClick() {
  PlayButtonClick();
  if (LevelEditor* editor = levelEditor.get()) editor->SaveLevel();
}

void LevelEditorUI::LevelNumberField_OnValueChanged(const std::string& value) {
  // Unparsable text stores 0, so a previously typed number cannot stay in force behind it.
  if (LevelEditor* editor = levelEditor.get()) editor->SetLevelNumber(ParseLevelNumber(value));
}

void LevelEditorUI::TestBtn_OnClick() {
  PlayButtonClick();
  LevelEditor* editor = levelEditor.get();
  if (!editor) return;
  if (editor->IsTestMode()) {
    if (editor->StopTestMode() && testBtnTxt) testBtnTxt->text = "TEST";
  } else if (editor->TestLevel() && testBtnTxt) {
    testBtnTxt->text = "STOP TEST";
  }
}

void LevelEditorUI::ClearBubblesBtn_OnClick() {
  PlayButtonClick();
  if (LevelEditor* editor = levelEditor.get()) editor->ClearAllBubbles();
}

void LevelEditorUI::DeleteBtn_OnClick() {
  PlayButtonClick();
  if (LevelEditor* editor = levelEditor.get()) editor->DeleteLevel();
}

// A test game that is won or lost returns to editing without the button.
void LevelEditorUI::LateUpdate() {
  const LevelEditor* editor = levelEditor.get();
  UIText* label = testBtnTxt.get();
  if (editor && label) label->text = editor->IsTestMode() ? "STOP TEST" : "TEST";
}

}  // namespace bubble
