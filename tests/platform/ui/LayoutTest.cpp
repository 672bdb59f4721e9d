/*
 * Checks the numbers that UI layout produces: screen rectangles from anchors, pivots, scale and
 * grids, and the draw items that labels and faded groups leave behind. Rectangles are read
 * directly after the fields are set, with no frame in between, and a grid only needs
 * ui::UpdateLayouts first. The tests on drawn items run a frame and then look at the engine's last
 * draw list. Screen y grows downwards, while animated positions grow upwards.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/anim/AnimationClip.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UITree.h"

using namespace eng;

namespace {
// Allows a thousandth of a pixel for float rounding. A failure is reported at these lines, so
// callers with several cases add SCOPED_TRACE to tell which one it was.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.w, want.w, 1e-3f);
  EXPECT_NEAR(got.h, want.h, 1e-3f);
}
}  // namespace

TEST_F(UITest, AnchorsPivotAndOffsetsGiveScreenRects) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Rect want;
  };
  // In a 400 x 200 parent at (100, 300); y grows downwards.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
      {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 320, 100, 50}},
      {"bottom-right, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {390, 440, 100, 50}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 310, 360, 180}},
      {"top strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {100, 300, 400, 60}},
  };
  GameObject* parent = Element("Parent", {100, 300, 400, 200});
  GameObject* child = Element("Child", {0, 0, 1, 1}, parent);
  auto* r = child->GetComponent<UIRect>();
  // The size is the anchor span times the parent's size plus sizeDelta, and the pivot lands on the
  // anchor point plus the position. For "stretched with margins" that gives 400 - 40 = 360 by 200
  // - 20 = 180, centred on (300, 400), so the corner is (120, 310). One child serves all cases, so
  // each case must set all five fields.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.pos;
    r->sizeDelta = c.size;
    ExpectRect(r->screenRect(), c.want);
  }
  // The margins are left, top, right and bottom: 400 - 10 - 30 = 360 wide and 200 - 20 - 40 = 140
  // high. The last case left a top strip, so Stretch has to set the anchors itself.
  r->Stretch(10, 20, 30, 40);
  ExpectRect(r->screenRect(), {110, 320, 360, 140});
}

TEST_F(UITest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  GameObject* panel = Element("Panel", {0, 0, 1, 1});
  panel->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});  // centred on (540, 960)
  GameObject* child = Element("Child", {0, 0, 100, 100}, panel);
  // Unscaled, the panel is (340, 860, 400, 200). Halving it about its centre moves the corner to
  // (440, 910), and the child in that corner goes along at half size.
  panel->transform().SetLocalScale({0.5f, 0.5f});
  ExpectRect(UIScreenRect(panel), {440, 910, 200, 100});
  ExpectRect(UIScreenRect(child), {440, 910, 50, 50});
  panel->transform().SetLocalScale({0, 0});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject()) << "a panel scaled to nothing catches nothing";
}

TEST_F(UITest, GridPlacesFourColumnsRowByRowAndFitsItsHeight) {
  GameObject* grid = Element("Grid", {0, 0, 1, 1});
  auto* gr = grid->GetComponent<UIRect>();
  gr->anchorMin = {0, 0};
  gr->anchorMax = {1, 0};  // full width, top strip
  gr->pivot = {0.5f, 0};
  gr->sizeDelta = {0, 0};
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->constraintCount = 4;
  layout->cellSize = {200, 150};
  layout->spacing = {20, 30};
  layout->padding = {50, 50, 40, 60};
  std::vector<GameObject*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Element("Cell" + std::to_string(i), {0, 0, 10, 10}, grid));
  cells[1]->SetActive(false);  // skipped: the next one takes its place
  // A centred pivot must not shift the cell: the grid places its top-left corner whatever the
  // pivot is.
  cells[6]->GetComponent<UIRect>()->pivot = {0.5f, 0.5f};
  ui::UpdateLayouts();
  // Columns step by 200 + 20 from the left padding of 50, and the second row starts at 40 + 150 +
  // 30 = 220. The empty entry belongs to the inactive cell, which the loop below leaves out.
  const Rect want[] = {{50, 40, 200, 150}, {}, {270, 40, 200, 150}, {490, 40, 200, 150},
                       {710, 40, 200, 150}, {50, 220, 200, 150}, {270, 220, 200, 150}};
  for (int i : {0, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(i);
    ExpectRect(UIScreenRect(cells[i]), want[i]);
  }
  // Six active cells in four columns make two rows, so the height is 430 although sizeDelta
  // started at 0.
  EXPECT_NEAR(UIScreenRect(grid).h, 40 + 150 + 30 + 150 + 60, 1e-3f);
}

TEST_F(UITest, GuiLabelDrawsOnTopForOneFrame) {
  drawFrames = false;
  ImageAt("Panel", {0, 0, 1080, 1920});
  class Hud : public Component {
   public:
    bool show = true;
    void Update() override {
      if (show) GUI::Label({10, 10, 500, 60}, "FPS 60", 32, Color::White());
    }
  };
  Hud* hud = GameObject::Create("Hud")->AddComponent<Hud>();
  Frames(1);
  const auto& items = engine->lastDrawList().items();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().kind, DrawItem::Kind::Text);
  EXPECT_EQ(items.back().text, "FPS 60");
  hud->show = false;
  Frames(1);
  // The panel is still drawn, so the list has a last item to look at.
  EXPECT_NE(engine->lastDrawList().items().back().kind, DrawItem::Kind::Text);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(UITest, AnimationHooksMoveRectsWithYUpAndFadeGroups) {
  UIImage* img = ImageAt("Window", {100, 500, 200, 100});
  auto* rect = img->GetComponent<UIRect>();
  // The animation interface answers true only for properties the rect handles itself.
  IAnimatableValue& moved = *rect;
  EXPECT_TRUE(moved.SetAnimatedValue(AnimProp::PositionY, -300));  // 300 below its anchor at the top
  EXPECT_NEAR(UIScreenRect(img->gameObject()).y, 300, 1e-3f);
  float v = 0;
  EXPECT_TRUE(moved.GetAnimatedValue(AnimProp::PositionY, v));
  EXPECT_FLOAT_EQ(v, -300);
  EXPECT_FALSE(moved.SetAnimatedValue(AnimProp::ScaleX, 2)) << "scale stays with the Transform";
  auto* group = canvasObj->AddComponent<CanvasGroup>();
  static_cast<IAnimatableColor*>(group)->SetAnimatedColor({1, 1, 1, 0.5f});
  img->color = Color{1, 0, 0, 0.8f};
  Frames(1);
  ASSERT_EQ(engine->lastDrawList().items().size(), 1u);
  // The group's alpha multiplies the image's own: 0.5 * 0.8 = 0.4.
  EXPECT_NEAR(engine->lastDrawList().items()[0].color.a, 0.4f, 1e-5f);
}
