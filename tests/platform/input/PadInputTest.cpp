// The pad as the game sees it: buttons with their pressed and released frames, sticks with a
// dead zone, an unplugged pad letting go, and the intents made of them.
#include <gtest/gtest.h>

#include "platform/input/Actions.h"
#include "support/EngineFixture.h"

using namespace eng;

class PadInputTest : public EngineTest {
 protected:
  void Send(InputEvent::Type type, int id, float value = 0) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.value = value;
    backend->Inject(e);
  }
};

TEST_F(PadInputTest, ButtonsAxesAndUnplugging) {
  Send(InputEvent::Type::PadDown, static_cast<int>(PadButton::A));
  Send(InputEvent::Type::PadUp, static_cast<int>(PadButton::A));  // a tap within one frame
  Frames(1);
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  EXPECT_TRUE(Actions::FireDown());
  Frames(1);
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A)) << "the release waits a frame, as a key's does";
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));

  struct Case {
    float stick;
    float turn;
  };
  // Pushed right turns the launcher right (negative); a resting thumb does nothing.
  for (Case c : {Case{0.2f, 0.0f}, Case{-0.2f, 0.0f}, Case{1.0f, -1.0f}, Case{-1.0f, 1.0f},
                 Case{0.625f, -0.5f}}) {
    Send(InputEvent::Type::PadAxis, static_cast<int>(PadAxis::LeftX), c.stick);
    Frames(1);
    EXPECT_NEAR(Actions::Turn(), c.turn, 1e-5f) << c.stick;
  }
  Send(InputEvent::Type::PadDown, static_cast<int>(PadButton::DpadLeft));
  Frames(1);
  EXPECT_TRUE(Input::AnythingHeld());
  Send(InputEvent::Type::PadRemoved, 0);
  Frames(1);
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::DpadLeft));
  EXPECT_EQ(Actions::Turn(), 0.0f);
  EXPECT_FALSE(Input::AnythingHeld());

  // Start and B both go back (and pause a game), as Escape does.
  for (PadButton b : {PadButton::B, PadButton::Start}) {
    Send(InputEvent::Type::PadDown, static_cast<int>(b));
    Frames(1);
    EXPECT_TRUE(Actions::BackDown());
    Send(InputEvent::Type::PadUp, static_cast<int>(b));
    Frames(1);
  }
}
