// Keyboard and pad focus: Tab and the D-pad walk the reachable buttons in reading order, Enter
// and the pad's A press the framed one, the pointer hides the frame.
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/ui/FocusNavigator.h"
#include "UIFixture.h"

using namespace eng;

class FocusTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Built out of reading order on purpose: the bottom button first, then a row of two.
    bottom = ButtonAt("Bottom", {100, 900, 300, 120}, &clicks[2]);
    right = ButtonAt("Right", {600, 300, 300, 120}, &clicks[1]);
    left = ButtonAt("Left", {100, 310, 300, 120}, &clicks[0]);
    Frames(1);
  }
  void Press(InputEvent::Type type, Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    backend->Inject(e);
  }
  void Tap(Key k) {
    Press(InputEvent::Type::KeyDown, k);
    Frames(1);
    Press(InputEvent::Type::KeyUp, k);
    Frames(1);
  }
  void Pad(PadButton b) {
    InputEvent e;
    e.type = InputEvent::Type::PadDown;
    e.id = static_cast<int>(b);
    backend->Inject(e);
    Frames(1);
    e.type = InputEvent::Type::PadUp;
    backend->Inject(e);
    Frames(1);
  }
  Button* Focused() const { return EventSystem::current()->focused(); }
  int clicks[3] = {0, 0, 0};
  Button *left = nullptr, *right = nullptr, *bottom = nullptr;
};

TEST_F(FocusTest, TabWalksTheButtonsInReadingOrderShiftTabGoesBackEnterPresses) {
  EXPECT_EQ(Focused(), nullptr) << "no frame until the keyboard is used";
  Tap(Key::Enter);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);

  const Button* forward[] = {left, right, bottom, left};
  for (const Button* expected : forward) {
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), expected);
  }
  Press(InputEvent::Type::KeyDown, Key::Shift);
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), bottom);
  Press(InputEvent::Type::KeyUp, Key::Shift);
  Tap(Key::Enter);
  EXPECT_EQ(clicks[2], 1);
  EXPECT_EQ(clicks[0] + clicks[1], 0);
}

TEST_F(FocusTest, TheDpadMovesTheFocusAndAPresses) {
  Pad(PadButton::DpadDown);
  EXPECT_EQ(Focused(), left);
  Pad(PadButton::DpadRight);
  EXPECT_EQ(Focused(), right);
  Pad(PadButton::DpadUp);
  EXPECT_EQ(Focused(), left);
  Pad(PadButton::A);
  EXPECT_EQ(clicks[0], 1);
}

TEST_F(FocusTest, APopupKeepsTheFocusOnItsOwnButtonsAndThePointerHidesTheFrame) {
  Tap(Key::Tab);
  ASSERT_EQ(Focused(), left);
  // A popup: a full-screen blocker with one button on it, on a canvas above.
  GameObject* popupCanvas = GameObject::Create("Popup");
  popupCanvas->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* blocker = GameObject::Create("Blocker", popupCanvas);
  blocker->AddComponent<UIRect>()->Stretch();
  blocker->AddComponent<UIImage>()->color = {0, 0, 0, 0.5f};
  int okClicks = 0;
  Button* ok = ButtonAt("Ok", {400, 1200, 280, 120}, &okClicks, popupCanvas);
  Frames(1);
  EXPECT_EQ(Focused(), nullptr) << "the covered button lost the frame";
  EXPECT_EQ(FocusNavigator::Reachable(), std::vector<Button*>{ok});
  Tap(Key::Tab);
  EXPECT_EQ(Focused(), ok);

  // The frame is drawn above everything.
  const DrawList& drawn = engine->lastDrawList();
  int frameSides = 0;
  for (const DrawItem& d : drawn.items())
    if (d.sortKey >= DrawList::Key(SortingLayers::kUiLayerBase + 0x7fff, 0)) ++frameSides;
  EXPECT_EQ(frameSides, 4);

  MouseClick({10, 10});
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_EQ(okClicks, 0);
}
