// The editor scene as the designer uses it: the panel's field and buttons, the way home,
// and a look at the screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EditorFixture.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Files.h"
#include "platform/ui/InputField.h"

using namespace eng;
using namespace bubble;

using EditorSceneTest = EditorTest;

namespace {
// Accepts a path such as "LevelTools/DeleteBtn" and gives null when the canvas or the child is
// missing. It has to find inactive objects as well, since a test reads the state of the hidden
// LevelTools.
GameObject* Widget(const char* name) {
  GameObject* canvas = GameObject::Find("LevelEditorUI");
  Transform* t = canvas ? canvas->transform().Find(name) : nullptr;
  return t ? t->gameObject() : nullptr;
}
}  // namespace

// Outer blanks and one sign are accepted, and whatever is not a whole 32-bit number becomes 0:
// 2147483647 is kept, 2147483648 is not. Negative numbers pass through, so refusing them is left
// to the editor.
TEST(LevelNumberParse, OnlyAWholeDecimalNumberCounts) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"12", 12}, {" 12 ", 12}, {"+7", 7}, {"-3", -3}, {"", 0}, {"   ", 0}, {"abc", 0}, {"12a", 0},
      {"../../x", 0}, {"1/../2", 0}, {"0x10", 0}, {"1e3", 0}, {"2147483647", 2147483647},
      {"2147483648", 0}, {"-2147483649", 0}, {"+-1", 0}, {"--1", 0}, {"1 2", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelEditorUI::ParseLevelNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(EditorSceneTest, ThePanelCarriesItsWidgetsAndTheFieldStartsAtLevelOne) {
  for (const char* name : {"LevelNumberField", "LoadBtn", "SaveBtn", "TestBtn", "ClearBtn", "HomeBtn", "LevelTools/DeleteBtn"})
    EXPECT_NE(Widget(name), nullptr) << name;
  auto* field = Widget("LevelNumberField")->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(field->contentType, InputField::ContentType::IntegerNumber);
  EXPECT_EQ(Child(Widget("TestBtn"), "Label")->GetComponent<UIText>()->text, "TEST");
}

TEST_F(EditorSceneTest, TheFieldKeepsTheEditorsNumberInStepAndHostileTextNeverReachesAPath) {
  auto* field = Widget("LevelNumberField")->GetComponent<InputField>();
  // Setting the text is enough to move the editor's number; no button is pressed in between.
  field->SetText("12");
  EXPECT_EQ(editor->LevelNumber(), 12);
  field->SetText("");
  EXPECT_EQ(editor->LevelNumber(), 0);
  field->SetText("abc");
  EXPECT_EQ(editor->LevelNumber(), 0);

  ASSERT_TRUE(board->CreateLevel(Hanging()));
  for (const char* hostile : {"../../x", "-3", "/etc/passwd", "-"}) {
    // Puts a valid number in first. Otherwise a field that ignored the hostile text would leave
    // the 0 from the step before and pass unnoticed.
    field->SetText("5");
    field->SetText(hostile);
    // The results differ: "-3" gives -3, while "-" and "../../x" hold no number and give 0. What
    // matters is that none of them is a usable level.
    EXPECT_LE(editor->LevelNumber(), 0) << hostile;
    editor->SaveLevel();
    EXPECT_EQ(PopupMsg(), "Level number must be a number greater than 0") << hostile;
  }
  EXPECT_FALSE(files::DirectoryExists(dir.path() + "/CreatedLevels"));
  // The field itself lets through digits and a leading minus only.
  field->SetText("../../x9");
  EXPECT_EQ(field->text(), "9");
}

TEST_F(EditorSceneTest, TheButtonsDriveTheEditorAndTheTestLabelFollowsTestPlay) {
  UIText* label = Child(Widget("TestBtn"), "Label")->GetComponent<UIText>();
  // The label follows the editor's state and not the click, so a refused start leaves it at TEST.
  Click(Widget("TestBtn"));
  EXPECT_EQ(label->text, "TEST");
  EXPECT_EQ(PopupMsg(), "Nothing to test!");
  PressPopup("PositiveBtn");

  ASSERT_TRUE(board->CreateLevel(Hanging()));
  Click(Widget("SaveBtn"));
  // The field has not been touched, so the level goes to its starting number, 1.
  EXPECT_TRUE(files::FileExists(LevelFile(1)));
  PressPopup("PositiveBtn");

  Click(Widget("TestBtn"));
  EXPECT_EQ(label->text, "STOP TEST");
  EXPECT_TRUE(editor->IsTestMode());
  // Clear also works in test play, but it empties the board of the running test; stopping brings
  // the designer's layout back.
  Click(Widget("ClearBtn"));
  EXPECT_EQ(board->GetNumberOfBubblesOfType(-1), kBoardRows * kBoardColumns);
  Click(Widget("TestBtn"));
  EXPECT_EQ(label->text, "TEST");
  EXPECT_EQ(board->GetBubbleTypes(), Hanging());

  Click(Widget("ClearBtn"));
  Log::Clear();
  Click(Widget("LoadBtn"));
  EXPECT_TRUE(Log::Contains("Level #1 loaded."));
  // A successful load is noted in the log alone, unlike a save, which opens a popup.
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(board->GetBubbleTypes(), Hanging());

  // The load of level 1 has just logged "loaded.", which the last check would otherwise find.
  Log::Clear();
  Widget("LevelNumberField")->GetComponent<InputField>()->SetText("8");
  Click(Widget("LoadBtn"));
  EXPECT_EQ(PopupMsg(), "Level #8 not found.");
  EXPECT_FALSE(Log::Contains("loaded."));
}

TEST_F(EditorSceneTest, TheDeleteButtonAsksAndYesRemovesTheLevelFile) {
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  Click(Widget("SaveBtn"));
  ASSERT_TRUE(files::FileExists(LevelFile(1)));
  PressPopup("PositiveBtn");

  Click(Widget("LevelTools/DeleteBtn"));
  EXPECT_EQ(PopupHeading(), "DELETE LEVEL?");
  PressPopup("NegativeBtn");
  EXPECT_TRUE(files::FileExists(LevelFile(1)));
  Click(Widget("LevelTools/DeleteBtn"));
  PressPopup("PositiveBtn");
  EXPECT_FALSE(files::FileExists(LevelFile(1)));
  EXPECT_EQ(PopupMsg(), "Level #1 has been deleted.");
  EXPECT_EQ(board->GetBubbleTypes(), Hanging());
  PressPopup("PositiveBtn");

  // The level tools make room for the launcher in test play.
  Click(Widget("TestBtn"));
  // Runs a frame after the click, so the panel can bring its tools into line with the editor's
  // mode before they are checked.
  Frames(1);
  EXPECT_FALSE(Widget("LevelTools")->activeSelf()) << "hidden while testing";
  Click(Widget("TestBtn"));
  Frames(1);
  EXPECT_TRUE(Widget("LevelTools")->activeSelf());
}

TEST_F(EditorSceneTest, HomeGoesBackToTheMainMenu) {
  Click(Widget("HomeBtn"));
  // Leaves 1.5 s at 60 frames a second for the change of scene, which need not be complete when
  // the click returns.
  Frames(90);
  EXPECT_EQ(engine->currentSceneName(), "MainMenu");
}

// Not a check: writes what the editor looks like, for a person to look at.
class EditorScreenshotTest : public EditorTest {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so the choice is already in place while the fixture builds the
    // scene.
    drawFrames = true;
    EditorTest::SetUp();
    // Half the reference size: big enough to read the panel.
    backend = std::make_unique<HeadlessBackend>(540, 960, true);
    // The engine is given a bare pointer while the fixture owns the backend. The assignment above
    // destroyed the one held before, so the engine must be pointed at the new one before a frame
    // runs.
    engine->SetBackend(backend.get());
  }
};

TEST_F(EditorScreenshotTest, DrawsTheBoardPaletteAndPanel) {
  const char* out = std::getenv("BC_EDITOR_SCREENSHOT");
  // The variable holds the output path; without it the test is skipped, not failed, and no picture
  // is written.
  if (!out) GTEST_SKIP() << "set BC_EDITOR_SCREENSHOT=file.png to write the picture";
  ASSERT_TRUE(board->CreateLevel(Hanging()));
  Frames(2);
  Image image;
  ASSERT_TRUE(backend->CaptureImage(image));
  std::string error;
  EXPECT_TRUE(SavePngFile(out, image, error)) << error;
}
