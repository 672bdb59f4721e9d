/*
 * Drives a text field through injected input events and checks the text it keeps, the changes it
 * reports and what it shows while focused. SetUp wires a text and a placeholder element into the
 * field and records each reported change in order. Typed text counts only once the field has
 * focus, so the tests click it or activate it before calling Type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "platform/ui/InputField.h"

using namespace eng;
using T = InputEvent::Type;

class InputFieldTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    UIImage* bg = ImageAt("Field", {100, 100, 600, 100});
    field = bg->gameObject()->AddComponent<InputField>();
    GameObject* textObj = Element("Text", {10, 10, 580, 80}, bg->gameObject());
    field->textComponent = textObj->AddComponent<UIText>();
    GameObject* phObj = Element("Placeholder", {10, 10, 580, 80}, bg->gameObject());
    field->placeholder = phObj->AddComponent<UIText>();
    field->placeholder->text = "Level number";
    field->onValueChanged.Add(this, [this](const std::string& s) { changes.push_back(s); });
  }
  // The whole string travels in one Text event, which is why typing "ab" gives one change report
  // and not two.
  void Type(const std::string& s) {
    InputEvent e;
    e.type = T::Text;
    e.text = s;
    backend->Inject(e);
    Frames(1);
  }
  // The release gets a frame of its own, so a second call starts with the key up again.
  void Backspace() {
    InputEvent e;
    e.type = T::KeyDown;
    e.key = Key::Backspace;
    backend->Inject(e);
    Frames(1);
    e.type = T::KeyUp;
    backend->Inject(e);
    Frames(1);
  }
  InputField* field = nullptr;
  std::vector<std::string> changes;
};

TEST_F(InputFieldTest, TypingAndBackspaceReportTheNewText) {
  Type("ignored");  // not focused yet
  EXPECT_TRUE(changes.empty());
  MouseClick({300, 150});
  ASSERT_TRUE(field->isFocused());
  Type("ab");
  Type("c");
  Backspace();
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abc", "ab"}));
  EXPECT_EQ(field->textComponent->text, "ab");
  // This letter is two bytes in UTF-8; removing only one would leave "ab" followed by a broken
  // character.
  Type("é");
  Backspace();  // one character, not one byte
  EXPECT_EQ(field->text(), "ab");
  changes.clear();
  field->SetText("xyz");
  EXPECT_EQ(changes, (std::vector<std::string>{"xyz"})) << "setting from code also reports";
  field->SetText("xyz");
  EXPECT_EQ(changes.size(), 1u) << "no change, no report";
}

TEST_F(InputFieldTest, IntegerContentAndLimitFilterWhatIsKept) {
  struct Case {
    const char* typed;
    int limit;
    const char* kept;
  };
  // A limit of 0 means no limit. A minus survives only as the first kept character: "4-2" loses it
  // and "--7" keeps one.
  const Case cases[] = {
      {"12ab3", 0, "123"}, {"-42", 0, "-42"}, {"4-2", 0, "42"}, {"--7", 0, "-7"},
      {"1.5e3", 0, "153"}, {"123456", 4, "1234"}, {"abc", 0, ""},
  };
  field->contentType = InputField::ContentType::IntegerNumber;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->characterLimit = c.limit;
    // Clears the previous case's text, which would otherwise stay in front of the new one.
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.kept);
  }
  field->contentType = InputField::ContentType::Standard;
  field->characterLimit = 3;
  // The limit counts characters and also holds for text set from code: the three kept here take
  // four bytes.
  field->SetText("héllo");
  EXPECT_EQ(field->text(), "hél");
}

TEST_F(InputFieldTest, FocusShowsCaretAndHidesPlaceholderUntilPressElsewhere) {
  Frames(1);
  EXPECT_TRUE(field->placeholder->enabled());
  EXPECT_FALSE(field->textComponent->showCaret);
  MouseClick({300, 150});
  EXPECT_TRUE(field->isFocused());
  EXPECT_FALSE(field->placeholder->enabled());
  EXPECT_TRUE(field->textComponent->showCaret);
  bool caretDrawn = false;
  for (const auto& d : engine->lastDrawList().items()) caretDrawn = caretDrawn || d.kind == DrawItem::Kind::Solid;
  EXPECT_TRUE(caretDrawn);
  // A value the field would not report, so that an empty report can be told from no report at all.
  std::string ended = "-";
  field->onEndEdit.Add(this, [&ended](const std::string& s) { ended = s; });
  // Well outside the field, which spans x 100 to 700 and y 100 to 200.
  MouseClick({900, 1500});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "");
  EXPECT_TRUE(field->placeholder->enabled());
}
