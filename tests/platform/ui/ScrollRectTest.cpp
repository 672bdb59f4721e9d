/*
 * Checks how a scroll view turns drags, wheel steps and direct calls into a position, and how it
 * limits drawing and input to its own area. Build makes the view, a content rect that a one-column
 * grid sizes to its rows, and a button in each row. Position 1 is the top and 0 the bottom, so
 * moving down the list lowers the number. The tests compare it with pixel distances over the
 * range, which is the content height minus 600.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UITree.h"

using namespace eng;
using T = InputEvent::Type;

// A 600-pixel-high view at (100, 200) over a grid content of `rows` rows of 200 px.
class ScrollRectTest : public UITest {
 protected:
  void Build(int rows) {
    UIImage* view = ImageAt("Scroll", {100, 200, 800, 600});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    GameObject* content = Element("Content", {0, 0, 1, 1}, view->gameObject());
    auto* cr = content->GetComponent<UIRect>();
    // Full width, with the pivot at the top: the grid gives the content its height, and it grows
    // downwards from the view's top edge.
    cr->anchorMin = {0, 0};
    cr->anchorMax = {1, 0};
    cr->pivot = {0.5f, 0};
    cr->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->constraintCount = 1;
    grid->cellSize = {800, 200};
    for (int i = 0; i < rows; ++i) {
      // All rows share one counter, so a test sees that a row was clicked but not which one.
      int* counter = &clicks;
      ButtonAt("Row" + std::to_string(i), {0, 0, 1, 1}, counter, content);
    }
    scroll->content = cr;
    // The grid needs a frame to size the content before there is a range to scroll.
    Frames(1);
  }
  // Leaves the button down, so a test can go on with the same drag or release it. Press and move
  // fall in separate frames.
  void Drag(Vec2 from, Vec2 to) {
    Mouse(T::MouseMove, from);
    Mouse(T::MouseDown, from);
    Frames(1);
    Mouse(T::MouseMove, to);
    Frames(1);
  }
  ScrollRect* scroll = nullptr;
  int clicks = 0;
};

TEST_F(ScrollRectTest, StartsAtTopAndFollowsDragWithinRange) {
  Build(6);  // 1200 px of content, 600 of range
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // 300 of 600 px takes the position from 1 to 0.5. The next move ends 600 px above the press,
  // which uses up the whole range.
  Drag({500, 700}, {500, 400});  // finger up by 300: half way
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
  Mouse(T::MouseMove, {500, 100});  // further than the range allows
  Frames(1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  Mouse(T::MouseUp, {500, 100});
  Frames(1);
  EXPECT_EQ(clicks, 0) << "a drag is not a click on the row under it";
  // Row 5 starts 1000 px into the content: 200 + 1000 - 600 = 600, and its 200 px end at the
  // view's lower edge, 800.
  EXPECT_NEAR(UIScreenRect(GameObject::Find("Row5")).y, 600, 1e-3f) << "the last row sits at the bottom";
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(UIScreenRect(GameObject::Find("Row0")).y, 200, 1e-3f);
}

TEST_F(ScrollRectTest, WheelScrollsAndSetterClamps) {
  Build(6);
  scroll->scrollSensitivity = 60;
  InputEvent wheel;
  wheel.type = T::MouseWheel;
  wheel.wheel = -2;  // towards the user: further down the list
  // The pointer must be over the view for the wheel to reach it.
  Mouse(T::MouseMove, {500, 500});
  backend->Inject(wheel);
  Frames(1);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 120.0f / 600, 1e-4f);
  // Five steps back are 300 px but only 120 were scrolled, so the position stops at 1.
  wheel.wheel = 5;
  backend->Inject(wheel);
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, ContentThatFitsStaysAtOne) {
  // Two rows make 400 px in a view of 600, so there is no range, and neither the drag nor the
  // setter may move the content.
  Build(2);
  Drag({500, 500}, {500, 300});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  EXPECT_NEAR(UIScreenRect(GameObject::Find("Row0")).y, 200, 1e-3f);
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportAreClippedForDrawingAndInput) {
  Build(6);
  MouseClick({500, 300});  // a tap, not a drag: clicks row 0
  EXPECT_EQ(clicks, 1);
  Frames(1);
  bool rowClipped = false;
  // Clipped items must carry the view's rectangle in reference pixels; the last clipped one
  // decides the result.
  for (const auto& d : engine->lastDrawList().items())
    if (d.clipped) rowClipped = d.clip == Rect{100, 200, 800, 600};
  EXPECT_TRUE(rowClipped);
  // Row 4 lies below the view at (100, 1000): the page behind it is what the pointer is over.
  Mouse(T::MouseMove, {500, 1050});
  // The pointer is inside row 4's own rectangle but below the view's end at 800, so only the clip
  // keeps the row from catching it.
  Frames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}
