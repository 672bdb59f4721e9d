/*
 * Checks drawing by reading pixels back from a rendered frame instead of inspecting draw calls.
 * Each test lays out UI in 1080 x 1920 reference units, runs a frame, calls Capture and samples
 * the image, so a pixel coordinate is half its reference coordinate. Pixel (20, 20) lies outside
 * the elements of each test and supplies the background colour. The sample points follow from the
 * rectangles set up in the same test, so moving an element means working them out again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "UIFixture.h"
#include "platform/image/Image.h"
#include "platform/image/Png.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/ScrollRect.h"

using namespace eng;

// Draws through the real headless renderer at half the reference size (540 x 960).
class UIDrawTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // This replaces the backend left by the base SetUp. The engine is handed a raw pointer while
    // the fixture keeps ownership, so it must get the new pointer before a frame runs.
    backend = std::make_unique<HeadlessBackend>(540, 960, true);
    engine->SetBackend(backend.get());
  }
  Image Capture(const std::string& name) {
    Image img;
    // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_TRUE(backend->CaptureImage(img));
    if (const char* dir = std::getenv("BC_UI_SHOTS")) {  // to look at it by eye
      std::string err;
      SavePngFile(std::string(dir) + "/" + name + ".png", img, err);
    }
    return img;
  }
  // Alpha is left out, so only the visible colour decides.
  static bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

TEST_F(UIDrawTest, NineSlicedPanelWithLabelDrawsAndHiddenUiDoesNot) {
  UIImage* panel = ImageAt("Panel", {140, 560, 800, 800});
  panel->sprite = LoadSprite("sprites/panel", 100, {0.5f, 0.5f}, {64, 64, 64, 64});
  GameObject* title = Element("Title", {0, 40, 800, 160}, panel->gameObject());
  UIText* text = title->AddComponent<UIText>();
  text->text = "Level 12";
  text->fontSize = 96;
  text->bold = true;
  text->color = Color::FromBytes(40, 30, 90);
  text->alignment = TextAlign::Center;
  text->verticalAlignment = TextVAlign::Middle;
  Frames(1);
  Image img = Capture("ui_panel");
  ASSERT_EQ(img.width(), 540);
  Color32 bg = img.GetPixel(20, 20);
  Color32 panelMid = img.GetPixel(270, 560);  // reference (540, 1120): the panel's plain middle
  EXPECT_FALSE(Same(panelMid, bg)) << "the panel is drawn";
  EXPECT_TRUE(Same(img.GetPixel(60, 480), bg)) << "nothing left of the panel";
  // The stretched corners stay rounded: the very corner pixel is background, one inside is panel.
  EXPECT_TRUE(Same(img.GetPixel(70, 280), bg));
  // Reference (200, 640): 30 pixels right of and 40 below the panel's corner at pixel (70, 280),
  // past the rounding.
  EXPECT_FALSE(Same(img.GetPixel(100, 320), bg));
  int textPixels = 0;
  // The label's box covers pixels (70, 300) to (470, 380). The scan takes its full height and the
  // middle 240 columns; the text's red is 40, far below the limit of 120.
  for (int y = 300; y < 380; ++y)
    for (int x = 150; x < 390; ++x) textPixels += img.GetPixel(x, y).r < 120;  // the panel is near white
  EXPECT_GT(textPixels, 200) << "the label is drawn on the panel";

  panel->color.a = 0;  // fully transparent graphics draw nothing
  text->color.a = 0;
  Frames(1);
  Image hidden = Capture("ui_panel_hidden");
  EXPECT_TRUE(Same(hidden.GetPixel(270, 560), bg));
  EXPECT_TRUE(Same(hidden.GetPixel(270, 340), bg));
}

TEST_F(UIDrawTest, ScrolledRowsAreCutAtTheViewportEdges) {
  UIImage* view = ImageAt("View", {140, 400, 800, 600});
  view->color = Color::FromBytes(30, 30, 30);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  GameObject* content = Element("Content", {0, 0, 800, 1600}, view->gameObject());
  scroll->content = content->GetComponent<UIRect>();
  for (int i = 0; i < 8; ++i) {
    UIImage* row = ImageAt("Row", {0, 200.0f * static_cast<float>(i), 800, 200}, content);
    row->color = i % 2 ? Color::FromBytes(200, 40, 40) : Color::FromBytes(40, 200, 40);
  }
  // Content of 1600 in a view of 600 leaves a range of 1000, and half of that is 500. Row i then
  // starts at reference y 400 + 200 * i - 500, so row 2 covers pixels 150 to 250 and row 5 covers
  // 450 to 550, while the view covers 200 to 500.
  scroll->SetVerticalNormalizedPosition(0.5f);  // 500 px down: row 2 is cut by the top edge
  Frames(1);
  Image img = Capture("ui_scroll");
  Color32 bg = img.GetPixel(20, 20);
  EXPECT_TRUE(Same(img.GetPixel(270, 190), bg)) << "rows above the view are not drawn";
  EXPECT_TRUE(Same(img.GetPixel(270, 510), bg)) << "rows below the view are not drawn";
  Color32 top = img.GetPixel(270, 205), bottom = img.GetPixel(270, 495);
  EXPECT_EQ(top.g, 200) << "row 2, partly scrolled away";
  EXPECT_EQ(bottom.r, 200) << "row 5, partly below the edge";
}

TEST_F(UIDrawTest, GlowBrightensAnImageWithoutChangingItsShape) {
  UIImage* plain = ImageAt("Plain", {100, 400, 400, 300});
  UIImage* lit = ImageAt("Lit", {580, 400, 400, 300});
  for (UIImage* img : {plain, lit}) img->sprite = LoadSprite("sprites/button_blue", 100);
  lit->glow = 0.2f;
  Frames(1);
  Image img = Capture("ui_glow");
  const Color32 bg = img.GetPixel(20, 20);
  // The same spot of the two buttons: the lit one is brighter, the transparent corner stays background.
  const Color32 a = img.GetPixel(150, 275), b = img.GetPixel(390, 275);
  // Both samples are button centres, (50 + 100, 200 + 75) and (290 + 100, 200 + 75). The margin of
  // 20 on the summed channels keeps a rounding difference from passing as glow.
  EXPECT_GT(b.r + b.g + b.b, a.r + a.g + a.b + 20);
  EXPECT_TRUE(Same(img.GetPixel(291, 201), img.GetPixel(51, 201)));
  EXPECT_FALSE(Same(a, bg));
}
