/*
 * Checks the frame time display: its text, its size, how its average follows the real frame time,
 * and when it is drawn. The tests set the backend's frame length and step frames, then read either
 * the smoothed deltaTime or the label in the last draw list. The on/off switch is shared by all
 * displays, not kept in the object, so each test leaves it off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "support/EngineFixture.h"
#include "ui/FPSDisplay.h"

using namespace eng;
using namespace bubble;

class FPSDisplayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    fps = GameObject::Create("FPSDisplay")->AddComponent<FPSDisplay>();
  }
  void TearDown() override {
    FPSDisplay::SetEnabled(false);
    EngineTest::TearDown();
  }
  // Finds the label by the end of its text. The pointer leads into the last frame's list, so it is
  // read before the next step.
  const DrawItem* Label() {
    for (const DrawItem& d : engine->lastDrawList().items())
      if (d.kind == DrawItem::Kind::Text && d.text.find(" fps)") != std::string::npos) return &d;
    return nullptr;
  }
  FPSDisplay* fps = nullptr;
};

TEST_F(FPSDisplayTest, TextHasOneDecimalForTimeAndAWholeRate) {
  EXPECT_EQ(FPSDisplay::FormatText(0.0166667f), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::FormatText(0.02f), "20.0 ms (50 fps)");
  EXPECT_EQ(FPSDisplay::FormatText(0.0f), "0.0 ms (0 fps)");  // nothing measured yet
}

TEST_F(FPSDisplayTest, LabelIsTwoPercentOfTheScreenHeight) {
  // The size is cut, not rounded: 2% of 1920 is 38.4, giving 38, and 2% of 1080 is 21.6, giving
  // 21.
  EXPECT_EQ(FPSDisplay::LabelSize(1920), 38);
  EXPECT_EQ(FPSDisplay::LabelSize(1080), 21);
}

TEST_F(FPSDisplayTest, SteadyFramesSettle) {
  backend->frameSeconds = 0.02;
  Frames(300);
  EXPECT_EQ(FPSDisplay::FormatText(fps->deltaTime), "20.0 ms (50 fps)");
}

TEST_F(FPSDisplayTest, AJumpClosesATenthOfTheGapPerFrame) {
  backend->frameSeconds = 0.04;
  Frames(1);
  fps->deltaTime = 0.02f;  // settled at 20 ms before the jump
  Frames(22);
  // Each frame keeps 0.9 of the gap. After 22 frames 0.9^22 is about 0.098, so about 2 ms of the
  // 20 ms gap is left and the value is near 38 ms.
  EXPECT_NEAR(fps->deltaTime * 1000, 40 - 20 * std::pow(0.9, 22), 0.05);
}

TEST_F(FPSDisplayTest, AStoppedGameStillShowsItsRealFrameTime) {
  backend->frameSeconds = 0.02;
  Frames(300);
  Time::SetTimeScale(0);
  // If the display used scaled time, 100 frames of zero would pull the value down to 0.0 ms.
  Frames(100);
  EXPECT_EQ(FPSDisplay::FormatText(fps->deltaTime), "20.0 ms (50 fps)");
  Time::SetTimeScale(1);
}

TEST_F(FPSDisplayTest, DrawsTopLeftOnlyWhenSwitchedOnAndF3Toggles) {
  Frames(2);
  EXPECT_EQ(Label(), nullptr);
  FPSDisplay::SetEnabled(true);
  Frames(1);
  const DrawItem* d = Label();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->rect, (Rect{0, 0, 1080, 38}));
  EXPECT_FLOAT_EQ(d->fontSize, 38);

  InputEvent f3;
  f3.type = InputEvent::Type::KeyDown;
  f3.key = Key::F3;
  backend->Inject(f3);
  Frames(1);
  EXPECT_FALSE(FPSDisplay::Enabled());
  // The key is handled during the frame before; this one is drawn with the display off.
  Frames(1);
  EXPECT_EQ(Label(), nullptr);
}
