// A pad for each player of a two-player match: the seats the pads take as they come and go,
// and a match played with SDL's own virtual controllers through the real window backend.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/RecordReplayBackend.h"
#include "board/BubbleShooterBase.h"
#include "content/VersusScene.h"
#include "e2e/RunBinary.h"
#include "launcher/PlayerController.h"
#include "platform/app/Json.h"
#include "platform/appinfo/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Actions.h"
#include "platform/render/Surface.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/TestTempDir.h"
#include "versus/VersusMatch.h"
#include "versus/VersusPads.h"
#include "support/VirtualPad.h"
#include "support/VersusOpen.h"

using namespace eng;
using namespace bubble;

TEST(PadSeats, PadsTakeFreePlayersAndNeverAnotherOnesPad) {
  struct Step {
    std::vector<int> connected;
    int left, right;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"no pad: both play with the keys", {{{}, 0, 0}}},
      {"one pad plays the right board", {{{1}, 0, 1}}},
      {"two pads: 1 left, 2 right", {{{1, 2}, 1, 2}}},
      {"a third pad plays nobody", {{{1, 2, 3}, 1, 2}}},
      {"a second pad plugged in takes the free left", {{{1}, 0, 1}, {{1, 2}, 2, 1}}},
      {"a pad pulled out frees its player, the other keeps theirs", {{{1, 2}, 1, 2}, {{2}, 0, 2}}},
      {"one plugged in again takes the freed player", {{{1, 2}, 1, 2}, {{2}, 0, 2}, {{1, 2}, 1, 2}}},
      {"the right freed: the next pad goes right", {{{1, 2}, 1, 2}, {{1}, 1, 0}, {{1, 2}, 1, 2}}},
      {"all gone and back one by one: the first goes right",
       {{{1, 2}, 1, 2}, {{}, 0, 0}, {{1}, 0, 1}, {{1, 2}, 2, 1}}},
      {"an idle third pad does not step in for one pulled out", {{{1, 2, 3}, 1, 2}, {{2, 3}, 0, 2}}},
  };
  for (const Case& c : cases) {
    PadSeats seats;
    for (const Step& s : c.steps) seats.Update(s.connected);
    EXPECT_EQ(seats.pad[0], c.steps.back().left) << c.what;
    EXPECT_EQ(seats.pad[1], c.steps.back().right) << c.what;
  }
}

namespace {

class VersusPadsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The dummy display's window never has the focus, and SDL holds back a controller's input
    // from a game without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    Application::SetPersistentDataPath(dir.path());
    engine = std::make_unique<Engine>();
    window = std::make_unique<SdlBackend>();
    std::string error;
    ASSERT_TRUE(window->Open("versus pads", 540, 960, false, "software", error)) << error;
    tap = std::make_unique<RecordReplayBackend>(*window);
    engine->SetBackend(tap.get());
  }
  void TearDown() override {
    engine.reset();
    tap.reset();
    window.reset();
    Application::SetPersistentDataPath("");
    Surface::NoteOutput(9, 16);
    Log::SetEcho(true);
  }
  // Frames on a clock of their own: 1/60 s each, however long the machine takes.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      now += 1.0 / 60.0;
      tap->SetClock(now);
      engine->Step();
    }
  }
  void Open(VersusSeat left, VersusSeat right) {
    match = bctest::OpenVersus(*engine, left, right, 3, [this] { Frames(1); });
    ASSERT_NE(match, nullptr);
    for (int k = 0; k < 400 && !match->Playing(); ++k) Frames(1);
    ASSERT_TRUE(match->Playing());
  }
  // Which boards a press of A on this pad fires.
  std::vector<bool> Fires(bctest::VirtualPad& pad) {
    Frames(150);  // both launchers ready
    const int32_t moves[2] = {match->sides[0].board->TotalMovesCount(), match->sides[1].board->TotalMovesCount()};
    pad.Set(SDL_CONTROLLER_BUTTON_A, true);
    Frames(3);
    pad.Set(SDL_CONTROLLER_BUTTON_A, false);
    Frames(60);
    return {match->sides[0].board->TotalMovesCount() > moves[0], match->sides[1].board->TotalMovesCount() > moves[1]};
  }
  bctest::TempDir dir;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SdlBackend> window;
  std::unique_ptr<RecordReplayBackend> tap;
  VersusMatch* match = nullptr;
  double now = 0;
};

}  // namespace

TEST_F(VersusPadsWindowTest, TwoPadsPlayOneBoardEachAndAPadPluggedInTakesTheFreedPlayer) {
  bctest::VirtualPad first, second;
  ASSERT_TRUE(first.ok() && second.ok()) << SDL_GetError();
  // Recorded from the start, as --record does, to be played back headless at the end.
  const std::string record = dir / "record.txt";
  std::string error;
  RecordHeader header;
  header.seed = 3;
  header.versus = "player,player2";
  ASSERT_TRUE(tap->StartRecording(record, header, error)) << error;
  Random::Seed(3);
  Open(VersusSeat::Player, VersusSeat::Player2);
  EXPECT_EQ(Fires(first), (std::vector<bool>{true, false})) << "pad 1 plays the left board";
  EXPECT_EQ(Fires(second), (std::vector<bool>{false, true})) << "pad 2 plays the right board";

  // The right player's D-pad turns the right launcher alone.
  const float before[2] = {match->sides[0].launcher->transform().rotation(), match->sides[1].launcher->transform().rotation()};
  second.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  Frames(10);
  second.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Frames(2);
  EXPECT_EQ(match->sides[0].launcher->transform().rotation(), before[0]);
  EXPECT_GT(match->sides[1].launcher->transform().rotation(), before[1]);

  // Pad 1 pulled out: the left player plays on with the keys; a pad plugged in takes number 1
  // again and the free left board.
  first.Unplug();
  Frames(40);  // the window looks for controllers at least twice a second
  EXPECT_EQ(Fires(second), (std::vector<bool>{false, true})) << "pad 2 keeps the right board";
  bctest::VirtualPad third;
  ASSERT_TRUE(third.ok()) << SDL_GetError();
  Frames(40);
  EXPECT_EQ(Input::Pads(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Fires(third), (std::vector<bool>{true, false})) << "the new pad plays the freed left board";
  JsonWriter w;
  match->WriteJson(w);
  const std::string played = "\"versus\":" + w.str();
  ASSERT_TRUE(tap->FinishRecording(engine->frameCount, error)) << error;

  // The record names each pad, and plays back headless to the same match.
  const std::string text = ReadText(record);
  EXPECT_NE(text.find(" pad 2 down a\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" pad removed\n"), std::string::npos) << "pad 1 went";
  EXPECT_NE(text.find(" pad added\n"), std::string::npos) << "and pad 1 came";
  const std::string dump = dir / "end.json";
  RunResult r = RunBubblecomb("--headless --data-dir '" + dir / "data" + "' --script '" + record +
                              "' --dump '" + dump + "'");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(ReadText(dump).find(played), std::string::npos) << played;
}

TEST_F(VersusPadsWindowTest, OnePadPlaysTheRightBoardAndAgainstTheComputerAnyPadPlaysThePerson) {
  bctest::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  Open(VersusSeat::Player, VersusSeat::Player2);
  EXPECT_EQ(Fires(pad), (std::vector<bool>{false, true})) << "a pad alone: player 2's; player 1 has the keys and mouse";
  Open(VersusSeat::Player, VersusSeat::CpuEasy);
  bctest::VirtualPad other;
  ASSERT_TRUE(other.ok()) << SDL_GetError();
  Frames(40);
  EXPECT_TRUE(Fires(other)[0]) << "against the computer any pad plays the person";
}
