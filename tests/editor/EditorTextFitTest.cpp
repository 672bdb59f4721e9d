// The editor's longest texts in their boxes: the saved-at message with long data folders, the
// questions with the largest level number, the headings and the panel's labels. Every laid-out
// line stays inside its text's box, and the message never reaches the heading or the buttons.
#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "platform/storage/Files.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLayout.h"

using namespace eng;
using namespace bubble;

namespace {

constexpr int32_t kLargestLevel = 2147483647;

bool Inside(const Rect& r, const Rect& box) {
  constexpr float e = 0.01f;
  return r.x >= box.x - e && r.y >= box.y - e && r.x + r.w <= box.x + box.w + e && r.y + r.h <= box.y + box.h + e;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A folder name of about `length` characters under `base`, made of path parts.
std::string LongFolder(const std::string& base, size_t length) {
  std::string f = base;
  for (int k = 0; f.size() < length; ++k) f += "/designer-levels-" + std::to_string(k);
  return f;
}

}  // namespace

class EditorTextFitTest : public EditorTest {
 protected:
  // Lines of a shown text, laid out in its box as it is drawn.
  const TextLayout& LayOut(UIText* t) {
    const Rect box = UIScreenRect(t->gameObject());
    return t->LayOut({0, 0, box.w, box.h});
  }
  void ExpectFits(UIText* t, const std::string& what) {
    const Rect box = UIScreenRect(t->gameObject());
    const TextLayout& l = LayOut(t);
    for (size_t i = 0; i < l.lines.size(); ++i)
      EXPECT_TRUE(Inside(l.lineRects[i], {0, 0, box.w, box.h})) << what << ": '" << t->text << "' line '" << l.lines[i] << "'";
  }
  std::string Shown(UIText* t) {
    std::string all;
    for (const std::string& line : LayOut(t).lines) all += line;
    return all;
  }
  // The dialog as it stands once its show clip has played.
  void ExpectDialogFits(const std::string& what) {
    ASSERT_NE(Popup(), nullptr) << what;
    Frames(30);
    PopupHandler* h = Popup();
    for (UIText* t : {h->headingTxt.get(), h->msgTxt.get(), h->positiveBtnTxt.get(), h->negativeBtnTxt.get()})
      ExpectFits(t, what);
    const Rect msg = UIScreenRect(h->msgTxt->gameObject());
    EXPECT_FALSE(Overlap(msg, UIScreenRect(h->headingTxt->gameObject()))) << what;
    for (Button* b : {h->positiveBtn.get(), h->negativeBtn.get()})
      if (b->gameObject()->activeSelf()) {
        EXPECT_FALSE(Overlap(msg, UIScreenRect(b->gameObject()))) << what;
      }
  }
};

TEST_F(EditorTextFitTest, TheLongestDialogsFitTheirBoxesAndKeepTheFileName) {
  std::string error;
  for (size_t length : {80u, 160u, 400u}) {
    const std::string folder = LongFolder(dir.path(), length);
    ASSERT_TRUE(files::CreateDirectory(folder, error)) << error;
    Application::SetPersistentDataPath(folder);
    ASSERT_TRUE(board->CreateLevel(Hanging()));
    editor->SetLevelNumber(kLargestLevel);
    const std::string what = std::to_string(folder.size()) + "-character folder";

    editor->SaveLevel();
    ASSERT_EQ(PopupHeading(), "INFO") << what;
    ExpectDialogFits(what + ", saved");
    const std::string shown = Shown(Popup()->msgTxt.get());
    EXPECT_NE(shown.find("2147483647.png"), std::string::npos) << what << ": the file name shows: " << shown;
    EXPECT_EQ(shown.rfind("Level #2147483647 has been saved at:", 0), 0u) << what;
    PressPopup("PositiveBtn");

    editor->SaveLevel();
    ASSERT_EQ(PopupHeading(), "OVERWRITE LEVEL?");
    ExpectDialogFits(what + ", overwrite");
    EXPECT_EQ(Shown(Popup()->headingTxt.get()), "OVERWRITE LEVEL?") << "the heading shrinks, whole";
    PressPopup("NegativeBtn");

    editor->DeleteLevel();
    ASSERT_EQ(PopupHeading(), "DELETE LEVEL?");
    ExpectDialogFits(what + ", delete");
    PressPopup("PositiveBtn");  // YES
    ExpectDialogFits(what + ", deleted");
    PressPopup("PositiveBtn");

    Application::SetPersistentDataPath(folder + "/gone");
    editor->SaveLevel();
    ExpectDialogFits(what + ", no folder");
    PressPopup("PositiveBtn");
  }

  // The other refusals and outcomes at their longest.
  Application::SetPersistentDataPath(dir.path());
  LevelLayout bottom = Hanging();
  for (auto& row : bottom) row[0] = 1;
  ASSERT_TRUE(board->CreateLevel(bottom));
  editor->SaveLevel();
  EXPECT_EQ(PopupMsg(), "Invalid level structure: There are bubbles below the allowed area.");
  ExpectDialogFits("bubbles below");
  PopupManager::Instance()->ShowPopup("INFO", "Game over after 2147483647 shots.", "OK", "", [] {}, nullptr, nullptr);
  ExpectDialogFits("outcome");
}

TEST_F(EditorTextFitTest, ThePanelsLabelsFitTheirButtonsInBothStates) {
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  GameObject* canvas = GameObject::Find("LevelEditorUI");
  for (bool testing : {false, true}) {
    if (testing) {
      ASSERT_TRUE(editor->TestLevel());
    }
    Frames(2);
    std::vector<UIText*> texts;
    canvas->GetComponentsInChildren<UIText>(texts, true);
    EXPECT_GE(texts.size(), 8u);
    for (UIText* t : texts) ExpectFits(t, testing ? "test play" : "editing");
    // The label keeps clear of its button's rounded ends.
    UIText* label = Child(canvas, "TestBtn/Label")->GetComponent<UIText>();
    const Rect button = UIScreenRect(Child(canvas, "TestBtn"));
    const Rect line = LayOut(label).lineRects.at(0);
    const Rect box = UIScreenRect(label->gameObject());
    EXPECT_GE(box.x + line.x - button.x, 24) << label->text;
    EXPECT_GE(button.x + button.w - (box.x + line.x + line.w), 24) << label->text;
  }
  EXPECT_EQ(Child(canvas, "TestBtn/Label")->GetComponent<UIText>()->text, "STOP TEST");

  // The level number field at its longest shows every digit.
  auto* field = Child(canvas, "LevelNumberField")->GetComponent<InputField>();
  for (const char* number : {"123456789", "-12345678"}) {
    field->SetText(number);
    Frames(1);
    UIText* shown = Child(canvas, "LevelNumberField/Text")->GetComponent<UIText>();
    ExpectFits(shown, number);
    EXPECT_EQ(Shown(shown), number);
  }
}
