// A controller plugged in, used and pulled out while the game runs, through SDL's own virtual
// controller: the same events a real one sends.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/SdlGamepads.h"
#include "support/VirtualPad.h"

using namespace eng;

namespace {
// A frame `now` seconds in: the controllers read as the game reads them.
std::vector<InputEvent> Pump(SdlGamepads& pads, double now) {
  std::vector<InputEvent> out;
  pads.Update(now);
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) pads.Translate(ev, out);
  return out;
}
}  // namespace

TEST(SdlGamepads, HotPlugButtonsAxesAndUnplugLettingGo) {
  Log::SetEcho(false);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    SdlGamepads pads;
    pads.Open();
    bctest::VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    Pump(pads, 0.0);
    ASSERT_EQ(pads.connected(), 1u) << "the controller plugged in while running is picked up";

    pad.Set(SDL_CONTROLLER_BUTTON_A, true);
    pad.Set(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    std::vector<InputEvent> got = Pump(pads, 0.02);  // an open controller is read every frame
    bool sawA = false, sawAxis = false;
    for (const InputEvent& e : got) {
      sawA = sawA || (e.type == InputEvent::Type::PadDown && e.id == static_cast<int>(PadButton::A));
      if (e.type == InputEvent::Type::PadAxis && e.id == static_cast<int>(PadAxis::LeftX)) {
        sawAxis = true;
        EXPECT_FLOAT_EQ(e.value, -1.0f);
      }
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawAxis);

    pad.Unplug();
    got = Pump(pads, 0.04);
    EXPECT_EQ(pads.connected(), 0u);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().type, InputEvent::Type::PadRemoved);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  Log::SetEcho(true);
}

TEST(SdlGamepads, EachControllerHasANumberAndOnePluggedInTakesTheSmallestFree) {
  Log::SetEcho(false);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    SdlGamepads pads;
    pads.Open();
    // What the frame's events say of each pad: "+N" plugged in, "-N" pulled out, "aN" its A.
    auto said = [](const std::vector<InputEvent>& events) {
      std::string s;
      for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::PadAdded) s += "+" + std::to_string(e.pad) + " ";
        if (e.type == InputEvent::Type::PadRemoved) s += "-" + std::to_string(e.pad) + " ";
        if (e.type == InputEvent::Type::PadDown && e.id == static_cast<int>(PadButton::A))
          s += "a" + std::to_string(e.pad) + " ";
      }
      return s;
    };
    bctest::VirtualPad first, second;
    EXPECT_EQ(said(Pump(pads, 0.0)), "+1 +2 ");
    second.Set(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(said(Pump(pads, 0.02)), "a2 ");
    first.Unplug();
    EXPECT_EQ(said(Pump(pads, 0.04)), "-1 ");
    bctest::VirtualPad third;
    EXPECT_EQ(said(Pump(pads, 0.06)), "+1 ") << "the number pad 1 left is free again";
    second.Unplug();
    third.Unplug();
    EXPECT_EQ(said(Pump(pads, 0.08)), "-2 -1 ");
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  Log::SetEcho(true);
}
