// The keyboard in the editor: while the level-number field has the focus the keys are its
// own (none turns or fires the test play's launcher), and Escape answers a dialog as NO, or
// as OK where OK is the only answer.
#include <gtest/gtest.h>

#include <filesystem>

#include "EditorFixture.h"
#include "launcher/PlayerController.h"
#include "platform/ui/InputField.h"
#include "support/InjectInput.h"

using namespace eng;
using namespace bubble;

class EditorKeysTest : public EditorTest {
 protected:
  void Key(InputEvent::Type type, eng::Key k) { bctest::InjectKey(*backend, type, k); }
  void Press(eng::Key k) {
    Key(InputEvent::Type::KeyDown, k);
    Frames(1);
    Key(InputEvent::Type::KeyUp, k);
    Frames(1);
  }
  GameObject* Field() const { return Child(GameObject::Find("LevelEditorUI"), "LevelNumberField"); }
  PlayerController* Launcher() const { return engine->FindObjectOfType<PlayerController>(); }
};

TEST_F(EditorKeysTest, WhileTheLevelFieldHasTheFocusNoKeyTurnsOrFiresTheTestPlay) {
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  ASSERT_TRUE(editor->TestLevel());
  Frames(5);
  ASSERT_TRUE(board->CanShootBubble());
  Click(Field());
  auto* field = Field()->GetComponent<InputField>();
  ASSERT_TRUE(field->isFocused());
  field->SetText("12");
  const std::string before = field->text();

  Press(eng::Key::Backspace);
  EXPECT_EQ(field->text().size() + 1, before.size()) << "Backspace went to the field";
  for (eng::Key k : {eng::Key::Space, eng::Key::Up, eng::Key::Tab}) Press(k);
  for (eng::Key k : {eng::Key::A, eng::Key::Left, eng::Key::Right}) {
    Key(InputEvent::Type::KeyDown, k);
    Frames(20);
    Key(InputEvent::Type::KeyUp, k);
    Frames(1);
  }
  EXPECT_EQ(board->TotalMovesCount(), 0) << "no key fired";
  EXPECT_EQ(Launcher()->transform().rotation(), 0) << "no key turned the launcher";
  EXPECT_TRUE(field->isFocused());

  // Enter or Escape ends the editing and does nothing else; then the keys play again.
  for (eng::Key k : {eng::Key::Enter, eng::Key::Escape}) {
    if (!field->isFocused()) Click(Field());
    ASSERT_TRUE(field->isFocused());
    Press(k);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(board->TotalMovesCount(), 0) << "the key that ended the editing fired nothing";
  }
  Key(InputEvent::Type::KeyDown, eng::Key::Left);
  Frames(10);
  Key(InputEvent::Type::KeyUp, eng::Key::Left);
  Frames(1);
  EXPECT_GT(Launcher()->transform().rotation(), 5);
  Press(eng::Key::Space);
  Frames(60);
  EXPECT_EQ(board->TotalMovesCount(), 1) << "Space fires once the field has let go";
}

TEST_F(EditorKeysTest, EscapeAnswersADialogAsNoOrAsItsOnlyOk) {
  // OK alone: "Nothing to test!".
  EXPECT_FALSE(editor->TestLevel());
  ASSERT_EQ(PopupMsg(), "Nothing to test!");
  Frames(30);
  Press(eng::Key::Escape);
  Frames(30);
  EXPECT_EQ(Popup(), nullptr) << "Escape closed the error";

  // YES or NO: Escape keeps the file, as NO does.
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  editor->SetLevelNumber(3);
  editor->SaveLevel();
  PressPopup("PositiveBtn");
  ASSERT_TRUE(std::filesystem::exists(LevelFile(3)));
  editor->DeleteLevel();
  ASSERT_NE(Popup(), nullptr);
  const std::string question = PopupHeading();
  Frames(30);
  Press(eng::Key::Escape);
  Frames(30);
  EXPECT_EQ(Popup(), nullptr) << "Escape closed " << question;
  EXPECT_TRUE(std::filesystem::exists(LevelFile(3))) << "and deleted nothing";
}
