// The pad as the game sees it: buttons with their pressed and released frames, sticks with a
// dead zone, an unplugged pad letting go, and the intents made of them.
#include <gtest/gtest.h>

#include "platform/input/Actions.h"
#include "support/EngineFixture.h"

using namespace eng;

class PadInputTest : public EngineTest {
 protected:
  void Send(InputEvent::Type type, int id, float value = 0, int pad = 1) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.value = value;
    e.pad = pad;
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

TEST_F(PadInputTest, EachPadIsItsOwnAndOnePulledOutLetsGoOfItsButtonsAlone) {
  Send(InputEvent::Type::PadAdded, 0, 0, 2);
  Send(InputEvent::Type::PadDown, static_cast<int>(PadButton::A), 0, 1);  // pad 1 arrives with its press
  Send(InputEvent::Type::PadAxis, static_cast<int>(PadAxis::LeftX), -0.5f, 1);
  Send(InputEvent::Type::PadAxis, static_cast<int>(PadAxis::LeftX), 0.9f, 2);
  Frames(1);
  EXPECT_EQ(Input::Pads(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A, 1));
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A, 2));
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A)) << "asked without a number: any pad";
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.9f) << "the most tilted stick";
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX, 1), -0.5f);
  EXPECT_FALSE(Input::GetPadButton(PadButton::A, 3)) << "a pad not plugged in holds nothing";

  // The hands: the left one with pad 2, the right one with none.
  Actions::SetHandPad(Actions::Hand::Left, 2);
  Actions::SetHandPad(Actions::Hand::Right, Actions::kNoPad);
  EXPECT_LT(Actions::Turn(Actions::Hand::Left), 0.0f);
  EXPECT_EQ(Actions::Turn(Actions::Hand::Right), 0.0f);
  EXPECT_FALSE(Actions::FireDown(Actions::Hand::Left)) << "pad 1's A is not the left hand's";
  Actions::SetHandPad(Actions::Hand::Right, 1);
  EXPECT_TRUE(Actions::FireDown(Actions::Hand::Right));

  Send(InputEvent::Type::PadDown, static_cast<int>(PadButton::X), 0, 2);
  Frames(1);
  Send(InputEvent::Type::PadRemoved, 0, 0, 1);
  Frames(1);
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A)) << "pad 1 let go as it went";
  EXPECT_TRUE(Input::GetPadButton(PadButton::X, 2)) << "pad 2 holds on";
  Frames(1);
  EXPECT_EQ(Input::Pads(), (std::vector<int>{2}));
  Send(InputEvent::Type::PadRemoved, 0, 0, 2);
  Send(InputEvent::Type::PadAdded, 0, 0, 2);  // out and in again within a frame: in the next one
  Frames(1);
  EXPECT_TRUE(Input::Pads().empty());
  EXPECT_FALSE(Input::AnythingHeld());
  Frames(1);
  EXPECT_EQ(Input::Pads(), (std::vector<int>{2}));
  EXPECT_FALSE(Input::GetPadButton(PadButton::X, 2)) << "a pad plugged in again starts afresh";
}
