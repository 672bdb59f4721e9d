/*
 * Feeds made-up mouse and touch input to a small UI scene and checks which button receives the
 * click, how it looks meanwhile and whether the pointer counts as being over the UI. Buttons are
 * placed by rectangle and add to a local counter when clicked, so a test reads the counter after
 * each gesture. Where single events are sent instead of whole clicks, a frame is run before the
 * result is checked.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/app/Script.h"
#include "platform/input/Input.h"

using namespace eng;
using T = InputEvent::Type;

// Rectangles are x, y, width and height, so this button spans 100 to 300 across and 100 to 200
// down: (150, 150) is on it and (600, 600) is not. Both ends of a click must land on it.
TEST_F(UITest, ButtonClicksOnReleaseOverItselfOnly) {
  int clicks = 0;
  ButtonAt("PlayBtn", {100, 100, 200, 100}, &clicks);
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
  MouseClick({150, 150}, {600, 600});  // pressed on it, released elsewhere
  EXPECT_EQ(clicks, 1);
  MouseClick({600, 600}, {150, 150});  // pressed elsewhere, released on it
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, ButtonShowsPressedLookOnlyWhileHeld) {
  int clicks = 0;
  Button* b = ButtonAt("B", {100, 100, 200, 100}, &clicks);
  UIImage* img = b->GetComponent<UIImage>();
  img->color = Color{0.2f, 0.8f, 0.4f, 1};
  Mouse(T::MouseDown, {150, 150});
  Frames(1);
  EXPECT_TRUE(b->pressed());
  // The pressed look is a darker colour worked out for drawing; the colour field that the game
  // sets is not written to.
  EXPECT_LT(img->EffectiveColor(1).g, 0.8f);
  EXPECT_EQ(img->color.g, 0.8f) << "the game's colour stays its own";
  Mouse(T::MouseUp, {150, 150});
  Frames(1);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(img->EffectiveColor(1), img->color);
}

TEST_F(UITest, ButtonIgnoresPointerWhenNotInteractableOrBehindAnotherGraphic) {
  int clicks = 0;
  Button* b = ButtonAt("B", {100, 100, 200, 100}, &clicks);
  b->interactable = false;
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  // A later sibling is drawn above and takes the pointer, even when it is invisible.
  UIImage* blocker = ImageAt("Blocker", {0, 0, 1080, 1920});
  blocker->color.a = 0;
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 0);
  // Being a raycast target is what makes a graphic block the pointer, not its alpha, so clearing
  // this flag lets the click through.
  blocker->raycastTarget = false;
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
  auto* group = canvasObj->AddComponent<CanvasGroup>();
  // The button's own flag is still true here; the group on the canvas object is enough to disable
  // the buttons beneath it.
  group->interactable = false;
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, HigherCanvasSortingOrderWinsTheRaycast) {
  int under = 0, over = 0;
  GameObject* top = GameObject::Create("Top");
  top->AddComponent<Canvas>()->sortingOrder = 5;
  ButtonAt("Over", {100, 100, 200, 100}, &over, top);
  ButtonAt("Under", {100, 100, 200, 100}, &under);  // made later, but on the lower canvas
  MouseClick({150, 150});
  EXPECT_EQ(over, 1);
  // The click goes to the topmost hit alone and is not passed on to the button below.
  EXPECT_EQ(under, 0);
}

TEST_F(UITest, TouchClicksAndPointerOverUi) {
  int clicks = 0;
  ButtonAt("B", {100, 100, 200, 100}, &clicks);
  // Two fingers go down within one frame, and each id must keep its own answer about what lies
  // under it.
  Touch(T::TouchDown, 3, {150, 150});
  Touch(T::TouchDown, 4, {500, 1500});
  Frames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4)) << "over the world";
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7)) << "no such finger";
  Touch(T::TouchUp, 3, {150, 150});
  Touch(T::TouchUp, 4, {500, 1500});
  Frames(1);
  EXPECT_EQ(clicks, 1);
  Touch(T::TouchDown, 3, {150, 150});
  Frames(1);
  Touch(T::TouchCancel, 3, {150, 150});
  Frames(1);
  EXPECT_EQ(clicks, 1) << "a cancelled touch does not click";
}

TEST_F(UITest, MouseStandingInForFingerZeroClicksOnce) {
  int clicks = 0;
  ButtonAt("B", {100, 100, 200, 100}, &clicks);
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
  Mouse(T::MouseMove, {150, 150});
  Frames(1);
  // Called without a finger id, the query answers for the mouse, and hovering with no button held
  // is enough.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UITest, HiddenOrInactiveUiTakesNoInput) {
  int clicks = 0;
  Button* b = ButtonAt("B", {100, 100, 200, 100}, &clicks);
  b->gameObject()->SetActive(false);
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 0);
  b->gameObject()->SetActive(true);
  // The button is active again, so the group alone explains why the pointer is not over the UI
  // although it lies inside the rectangle.
  canvasObj->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Mouse(T::MouseMove, {150, 150});
  Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(UITest, SecondEventSystemDoesNotDispatchTwice) {
  // With two event systems present, only the current one may handle input; otherwise one click
  // would count twice.
  GameObject::Create("EventSystem2")->AddComponent<EventSystem>();
  int clicks = 0;
  ButtonAt("B", {100, 100, 200, 100}, &clicks);
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
  // The first one going away hands over to the second.
  EventSystem::current()->gameObject()->SetActive(false);
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UITest, HandlerMayDestroyItsButtonOrRemoveListeners) {
  int clicks = 0;
  Button* b = ButtonAt("B", {100, 100, 200, 100}, &clicks);
  // This listener empties the list it is being called from and then still reads its captured b, so
  // the call must keep the function alive until it returns. The second click then finds no button.
  b->onClick.AddListener([b] {
    b->onClick.RemoveAllListeners();
    Destroy(b->gameObject());
  });
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
  MouseClick({150, 150});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, ClickLocatorFindsActiveElementsByName) {
  int clicks = 0;
  Button* b = ButtonAt("PlayBtn", {100, 200, 200, 100}, &clicks);
  ImageAt("Decor", {0, 0, 50, 50})->raycastTarget = false;
  auto& locate = Script::ClickLocator();
  ASSERT_TRUE(locate);
  Vec2 c;
  ASSERT_TRUE(locate("PlayBtn", c));
  // The locator gives the centre of the element: 100 + 200 / 2 = 200 across and 200 + 100 / 2 =
  // 250 down.
  EXPECT_EQ(c, (Vec2{200, 250}));
  EXPECT_FALSE(locate("Decor", c)) << "not a raycast target";
  EXPECT_FALSE(locate("Nothing", c));
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(locate("PlayBtn", c));
}

TEST_F(UITest, AButtonUnderTheMouseBrightensAndAFingerNeverHovers) {
  int clicks = 0;
  Button* b = ButtonAt("B", {100, 100, 200, 100}, &clicks);
  UIImage* img = b->GetComponent<UIImage>();
  Frames(1);
  EXPECT_EQ(img->glow, 0.0f) << "a mouse not yet seen hovers nowhere";
  Mouse(T::MouseMove, {150, 150});
  Frames(1);
  EXPECT_TRUE(b->hovered());
  EXPECT_GT(img->glow, 0.0f);
  EXPECT_EQ(img->EffectiveColor(1), img->color) << "brighter by added light, not by its colour";
  Mouse(T::MouseDown, {150, 150});
  Frames(1);
  EXPECT_EQ(img->glow, 0.0f) << "held down, it shows the pressed look";
  Mouse(T::MouseUp, {150, 150});
  Frames(1);
  // The mouse never left the button, so the glow comes back on release without another move.
  EXPECT_GT(img->glow, 0.0f);
  Mouse(T::MouseMove, {600, 600});
  Frames(1);
  EXPECT_FALSE(b->hovered());
  EXPECT_EQ(img->glow, 0.0f);
  EXPECT_EQ(clicks, 1);

  backend->touchScreen = true;
  Touch(T::TouchDown, 0, {150, 150});
  Frames(1);
  // (160, 150) is still inside the button, so on a screen without touch this move would make it
  // glow.
  Mouse(T::MouseMove, {160, 150});
  Frames(1);
  EXPECT_EQ(img->glow, 0.0f) << "touch is unchanged";
}
