/*
 * Runs versus matches frame by frame in their real scene, some played out by two computers, others
 * staged with a loaded layout and one placed shot so that the result can be counted. Side 0 is the
 * left board and side 1 the right; Open sets the match pointer that the helpers use, so it comes
 * first, and ToPlay follows before anything shoots. Tests that compare two runs start both from
 * the same seeds, with TearDown and SetUp between them, and compare the states as text. Output
 * size and time scale live outside the scene, so tests also check that they are put back.
 */
#include <functional>
#include <string>

#include "board/Bubble.h"
#include "board/BoardPlayFixture.h"
#include "content/VersusScene.h"
#include "launcher/LauncherScriptCommands.h"
#include "launcher/PlayerController.h"
#include "platform/app/Script.h"
#include "platform/app/Json.h"
#include "platform/appinfo/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Surface.h"
#include "platform/storage/TestTempDir.h"
#include "support/SaveFolderFixture.h"
#include "support/InjectInput.h"
#include "versus/VersusLayout.h"
#include "versus/VersusMatch.h"
#include "versus/VersusPause.h"
#include "support/VersusOpen.h"
#include "ui/PauseUI.h"
#include "platform/ui/Button.h"
#include "platform/core/Random.h"

using namespace eng;
using namespace bubble;
using boardtest::Level;

class VersusMatchTest : public SaveFolderTest {
 protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
  }
  // The output size outlives the scene, so a test that went landscape would hand that shape to the
  // next one; 9 by 16 makes it portrait again.
  void TearDown() override {
    SaveFolderTest::TearDown();
    Surface::NoteOutput(9, 16);
  }
  // Points match at the newly opened scene's match. References taken from an earlier one, such as
  // those from Board, must not be used afterwards.
  void Open(VersusSeat left, VersusSeat right, uint64_t seed) {
    match = bctest::OpenVersus(*engine, left, right, seed, [this] { Frames(1); });
    ASSERT_NE(match, nullptr);
  }
  // Past the round's intro: both boards may shoot.
  void ToPlay() {
    // The limit of 400 frames turns an intro that never ends into a failed ASSERT instead of a
    // hang.
    for (int k = 0; k < 400 && !match->Playing(); ++k) Frames(1);
    ASSERT_TRUE(match->Playing());
  }
  BubbleShooterBase& Board(int k) { return *match->sides[static_cast<size_t>(k)].board; }
  // A shot of this colour stopped at the centre of cell (i, j) of board k, then played out.
  void Place(int k, int i, int j, int type, int frames = 150) {
    // Skips aiming and flight: the bubble waiting in the launcher is recoloured, moved onto the
    // cell and snapped, so what follows is the board's own handling of a landing. The default 150
    // frames leave time for bursts and falls; pass 1 to read a result before the match moves on.
    BubbleShooterBase& b = Board(k);
    Bubble* shot = b.playerBubble.get();
    b.SetBubbleType(shot, type);
    shot->transform().SetPosition(b.GetBubblePosition(i, j));
    b.SnapBubble(shot);
    Frames(frames);
  }
  std::string Summary() {
    JsonWriter w;
    match->WriteJson(w);
    // The frame count is included so that two runs reaching the same state at different frames do
    // not compare equal.
    return std::to_string(engine->frameCount) + " " + w.str();
  }
  VersusMatch* match = nullptr;
};

TEST_F(VersusMatchTest, TwoComputersPlayABestOfThreeToAWinnerAndTheSeedRepeatsIt) {
  std::string first;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      TearDown();
      SetUp();
    }
    Random::Seed(5);  // as the command line seeds the game's own numbers (the falls' drift)
    Open(VersusSeat::CpuHard, VersusSeat::CpuEasy, 5);
    // 60 * 60 * 20 is 72000 frames, twenty minutes of play, as a limit. Between two computers the
    // match asks to quit by itself once it is decided.
    for (int k = 0; k < 60 * 60 * 20 && !engine->quitRequested; ++k) Frames(1);
    ASSERT_TRUE(engine->quitRequested) << "the match never ended";
    ASSERT_GE(match->winner, 0);
    EXPECT_EQ(match->sides[static_cast<size_t>(match->winner)].wins, VersusMatch::kRoundsToWin);
    EXPECT_LE(match->round, 3);
    // Without a single bubble sent, the repeated run would say nothing about attacks being
    // repeatable.
    EXPECT_GT(match->sides[0].sent + match->sides[1].sent, 0);
    if (run == 0) first = Summary();
    else EXPECT_EQ(Summary(), first);
  }
}

TEST_F(VersusMatchTest, FallsBeyondTwoGoToTheOtherBoardAfterItsNextShotLands) {
  Open(VersusSeat::Player, VersusSeat::Player2, 1);
  ToPlay();
  // Board 0: five 2s hang from two 0s alone; a third 0 bursts those and the five fall:
  // three are sent.
  ASSERT_TRUE(Board(0).CreateLevel(Level({"00.11111", "22......", "22......", "2......."})));
  ASSERT_TRUE(Board(1).CreateLevel(Level({"33333333"})));
  Frames(1);
  Place(0, 0, 2, 0);
  EXPECT_EQ(match->sides[0].sent, 3);
  // Five fell and the first two are free, so 5 - 2 = 3. They wait here until board 1's own next
  // shot has landed.
  EXPECT_EQ(match->sides[1].incoming, 3);
  EXPECT_EQ(versus::BubblesOnBoard(Board(1)), 8);  // nothing joins before its next shot

  Place(1, 1, 0, 4);  // a miss on board 1: the shot and the three join
  EXPECT_EQ(match->sides[1].incoming, 0);
  // The row of 8, the shot that missed and the 3 sent make 12.
  EXPECT_EQ(versus::BubblesOnBoard(Board(1)), 12);
  EXPECT_TRUE(Board(1).FindFloatingClusters().empty());
}

TEST_F(VersusMatchTest, TheLosingLineEndsTheRoundAndTwoRoundsTheMatch) {
  Open(VersusSeat::Player, VersusSeat::Player2, 1);
  for (int round = 1; round <= 2; ++round) {
    ToPlay();
    EXPECT_EQ(match->round, round);
    // A column down to the row above the losing line on board 1: one more bubble under it loses.
    std::vector<std::string> rows(kBoardRows - 1, "1.......");
    ASSERT_TRUE(Board(1).CreateLevel(Level(rows)));
    // The layout fills rows 0 to kBoardRows - 2, so this shot lands in the last row. Its colour
    // differs from the column's, so nothing bursts to save the board. One frame is enough to see
    // the result, and ToPlay then waits for the next round.
    Place(1, kBoardRows - 1, 0, 2, 1);
    EXPECT_EQ(match->roundWinner, 0);
    EXPECT_EQ(match->sides[0].wins, round);
  }
  EXPECT_EQ(match->phase, VersusMatch::Phase::MatchOver);
  EXPECT_EQ(match->winner, 0);
  EXPECT_FALSE(engine->quitRequested);  // people choose REMATCH or HOME themselves

  // Starts over within the same scene, so match stays valid and only its round and wins go back.
  match->Rematch();
  EXPECT_EQ(match->round, 1);
  EXPECT_EQ(match->sides[0].wins, 0);
  ToPlay();
  EXPECT_EQ(versus::BubblesOnBoard(Board(0)), versus::BubblesOnBoard(Board(1)));  // the same layout on both
}

TEST_F(VersusMatchTest, ALandscapeOutputShowsBothBoardsAndAPortraitOneTheMiniature) {
  Surface::NoteOutput(540, 960);
  Open(VersusSeat::Player, VersusSeat::CpuHard, 3);
  auto* layout = engine->FindObjectOfType<VersusLayout>();
  ASSERT_NE(layout, nullptr);
  Frames(1);
  const Camera* cam = Camera::main();
  // Looks only at the x of the top left cell, since the boards stand side by side and the hidden
  // one lies off to the side.
  auto onScreen = [&](int k) {
    const Vec2 p = cam->WorldToScreenPoint(Board(k).GetBubblePosition(0, 0));
    return p.x >= 0 && p.x <= Surface::Width();
  };
  struct Step {
    int w, h;
    bool landscape;
  };
  // A phone held upright, a desktop window, and back: each resize switches at the next frame.
  for (const Step& s : {Step{540, 960, false}, Step{1280, 720, true}, Step{390, 844, false}}) {
    Surface::NoteOutput(s.w, s.h);
    Frames(1);
    EXPECT_EQ(layout->Landscape(), s.landscape) << s.w << "x" << s.h;
    EXPECT_TRUE(onScreen(0));
    EXPECT_EQ(onScreen(1), s.landscape);
    EXPECT_EQ(layout->miniature->gameObject()->activeSelf(), !s.landscape);
    EXPECT_EQ(Surface::Width() > Surface::kPortraitWidth, s.landscape);
  }
  // Called by hand to see what it leaves behind. The SetUp below gives the framework's own
  // TearDown something to take down after the test; layout and cam must not be used from here on.
  TearDown();
  EXPECT_EQ(Surface::Width(), Surface::kPortraitWidth);  // the next scene has the phone's surface
  SetUp();
}

TEST_F(VersusMatchTest, TwoPeopleShareTheKeysAndTheScreenByHalves) {
  Surface::NoteOutput(1280, 720);  // a landscape screen: each board on its half
  Open(VersusSeat::Player, VersusSeat::Player2, 2);
  ToPlay();
  Frames(1);
  // Held for 8 frames so that a turning key moves the launcher by a visible angle, then released
  // so that the next case starts with no key down.
  auto key = [&](Key k) {
    bctest::InjectKey(*backend, InputEvent::Type::KeyDown, k);
    Frames(8);
    bctest::InjectKey(*backend, InputEvent::Type::KeyUp, k);
    Frames(1);
  };
  // The same event serves for press and release, so both carry the same finger id and place.
  auto touch = [&](float x) {
    InputEvent e;
    e.type = InputEvent::Type::TouchDown;
    e.id = 3;
    e.pos = {x, 900};
    backend->Inject(e);
    Frames(2);
    e.type = InputEvent::Type::TouchUp;
    backend->Inject(e);
    Frames(1);
  };
  // The four flags say which launcher turns and which board fires. The false ones matter as much:
  // they prove that one person's input leaves the other's board alone.
  struct Case {
    const char* what;
    std::function<void()> act;
    bool turnsLeft, turnsRight, firesLeft, firesRight;
  };
  // Has to come before the script cases, which look their commands up by name. A plain shoot goes
  // to board 0; p2 passes the rest of its arguments on to board 1.
  RegisterLauncherScriptCommands(*backend);
  auto script = [&](const char* command, std::vector<std::string> args) {
    ScriptEvent e;
    e.command = command;
    e.args = std::move(args);
    std::string error;
    const Script::Handler* h = Script::FindHandler(command);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE((*h)(e, error)) << error;
    Frames(3);
  };
  const float half = Surface::kPortraitWidth;  // the landscape surface is wider than two of these halves
  const Case cases[] = {
      {"A", [&] { key(Key::A); }, true, false, false, false},
      {"the right arrow", [&] { key(Key::Right); }, false, true, false, false},
      {"W", [&] { key(Key::W); }, false, false, true, false},
      {"Up", [&] { key(Key::Up); }, false, false, false, true},
      {"Enter", [&] { key(Key::Enter); }, false, false, false, true},
      {"a touch on the left half", [&] { touch(half * 0.4f); }, true, false, true, false},
      {"a touch on the right half", [&] { touch(Surface::Width() - half * 0.4f); }, false, true, false, true},
      {"the script's p2 shoot 10", [&] { script("p2", {"shoot", "10"}); }, false, true, false, true},
      {"the script's shoot -10", [&] { script("shoot", {"-10"}); }, true, false, true, false},
  };
  for (const Case& c : cases) {
    Frames(200);  // both launchers ready again
    // Taken anew for each case, because angles and move counts carry over from the cases before.
    const float rotations[2] = {match->sides[0].launcher->transform().rotation(),
                                match->sides[1].launcher->transform().rotation()};
    const int32_t moves[2] = {Board(0).TotalMovesCount(), Board(1).TotalMovesCount()};
    c.act();
    Frames(60);  // a flight lands
    for (int k = 0; k < 2; ++k) {
      // Compared exactly, so even the smallest turn of a launcher that should stay still is
      // noticed.
      EXPECT_EQ(match->sides[static_cast<size_t>(k)].launcher->transform().rotation() != rotations[k],
                k == 0 ? c.turnsLeft : c.turnsRight)
          << c.what << ", board " << k;
      EXPECT_EQ(Board(k).TotalMovesCount() > moves[k], k == 0 ? c.firesLeft : c.firesRight) << c.what << ", board " << k;
    }
  }
}

// Where everything on both boards stands: the match, each launcher's angle and bubbles' places.
std::string Standing(VersusMatch& m) {
  // Leaves out the frame count, unlike Summary: the paused run needs more frames to reach the same
  // game time.
  JsonWriter w;
  m.WriteJson(w);
  std::string s = w.str();
  for (const VersusSide& side : m.sides) {
    s += " " + std::to_string(side.launcher->transform().rotation());
    for (const Bubble* b : {side.board->playerBubble.get(), side.board->nextBubble.get()})
      if (b) s += " " + std::to_string(b->transform().position().x) + "," + std::to_string(b->transform().position().y);
  }
  return s;
}

TEST_F(VersusMatchTest, BackPausesBothBoardsAndTheComputerAndResumeGoesOnWhereItStood) {
  // The same match twice: once straight through, once paused mid-flight for two seconds; at the
  // same game time both stand the same.
  std::string straight;
  // The game time at which the straight run was recorded; the paused run is taken to this same
  // time before the two are compared.
  double at = 0;
  for (int run = 0; run < 2; ++run) {
    if (run == 1) {
      TearDown();
      SetUp();
    }
    Random::Seed(4);
    Surface::NoteOutput(1280, 720);
    Open(VersusSeat::Player, VersusSeat::CpuHard, 4);
    ToPlay();
    Frames(20);
    RegisterLauncherScriptCommands(*backend);
    ScriptEvent shoot;
    shoot.command = "shoot";
    shoot.args = {"15"};
    std::string error;
    ASSERT_TRUE((*Script::FindHandler("shoot"))(shoot, error)) << error;
    // Both runs are the same up to here, so any later difference comes from the pause.
    Frames(8);  // the shot is on its way, the computer thinks
    if (run == 0) {
      Frames(300);
      straight = Standing(*match);
      at = Time::time();
      continue;
    }
    bctest::InjectKey(*backend, InputEvent::Type::KeyDown, Key::Escape);
    Frames(1);
    // The key is let go so that the second Escape counts as a new press.
    bctest::InjectKey(*backend, InputEvent::Type::KeyUp, Key::Escape);
    Frames(1);
    PauseUI* pause = engine->FindObjectOfType<PauseUI>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsShown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Board(0).IsGamePaused() && Board(1).IsGamePaused());
    // Taken once the pause holds, then compared after 120 more frames, two seconds in which game
    // time stands still.
    const std::string paused = Standing(*match);
    const int32_t cpuMoves = Board(1).TotalMovesCount();
    Frames(120);
    EXPECT_EQ(Standing(*match), paused) << "nothing moves under the panel";
    EXPECT_EQ(Board(1).TotalMovesCount(), cpuMoves) << "the computer does not shoot";
    bctest::InjectKey(*backend, InputEvent::Type::KeyDown, Key::Escape);  // Back again resumes
    Frames(1);
    bctest::InjectKey(*backend, InputEvent::Type::KeyUp, Key::Escape);
    // Time does not have to run again at once after Escape, so this waits for it, at most 200
    // frames.
    for (int k = 0; k < 200 && Time::timeScale() == 0.0f; ++k) Frames(1);
    EXPECT_FALSE(pause->IsShown());
    EXPECT_FALSE(Board(0).IsGamePaused() || Board(1).IsGamePaused());
    // The margin of 1e-6 keeps a rounding remainder from costing one frame too many, which would
    // move everything past the recorded state.
    for (int k = 0; k < 400 && Time::time() < at - 1e-6; ++k) Frames(1);
    EXPECT_NEAR(Time::time(), at, 1e-6);
    EXPECT_EQ(Standing(*match), straight);
  }
}

TEST_F(VersusMatchTest, APadsStartTheButtonOrHidingPauseAndHomeOrRestartLeaveWithTimeRunning) {
  // A scene with one object under the menu's name is enough for HomeBtn to lead somewhere, without
  // building the real menu.
  engine->RegisterScene("MainMenu", [] { GameObject::Create("MainMenuStandIn"); });
  struct Case {
    const char* what;
    std::function<void()> pause;
  };
  InputEvent start;
  start.type = InputEvent::Type::PadDown;
  start.id = static_cast<int>(PadButton::Start);
  start.pad = 2;
  InputEvent hidden;
  hidden.type = InputEvent::Type::Hidden;
  // The lambdas refer to start and hidden rather than copy them, so whatever type these events
  // hold when a case runs is what gets injected.
  const Case cases[] = {
      {"a pad's Start", [&] { backend->Inject(start); }},
      {"the window hidden", [&] { backend->Inject(hidden); }},
      {"the pause button", [&] { engine->FindObjectOfType<VersusPause>()->PauseBtn_OnClick(); }},
  };
  for (const Case& c : cases) {
    // Three ways to pause times two ways to leave make six passes, each in a newly opened match.
    for (const char* leave : {"HomeBtn", "RestartBtn"}) {
      Open(VersusSeat::Player, VersusSeat::Player2, 1);
      ToPlay();
      Frames(30);
      c.pause();
      Frames(2);
      EXPECT_EQ(Time::timeScale(), 0.0f) << c.what;
      PauseUI* pause = engine->FindObjectOfType<PauseUI>();
      ASSERT_TRUE(pause && pause->IsShown()) << c.what;
      backend->Inject(hidden);  // hidden again while paused: still paused
      Frames(2);
      EXPECT_TRUE(pause->IsShown()) << c.what;
      // Releases the pad's button so that its next press is a new one. The type is then set back
      // to PadDown, because the first case injects this same object again on its next pass.
      start.type = InputEvent::Type::PadUp;
      backend->Inject(start);
      start.type = InputEvent::Type::PadDown;
      Frames(1);
      Button* button = nullptr;
      for (Button* b : engine->FindObjectsOfType<Button>())
        if (b->gameObject()->name == leave) button = b;
      ASSERT_NE(button, nullptr) << leave;
      // Invoked directly instead of clicked, so the check does not depend on where the panel
      // stands.
      button->onClick.Invoke();
      Frames(3);
      // The time scale is not part of the scene: left at 0, it would freeze whichever scene comes
      // next.
      EXPECT_EQ(Time::timeScale(), 1.0f) << c.what << ", " << leave;
      EXPECT_EQ(engine->currentSceneName(), std::string(leave) == "HomeBtn" ? "MainMenu" : "Versus") << c.what;
      if (std::string(leave) == "RestartBtn") {
        // Restart builds the scene anew and the old match is gone with it, so the pointer must be
        // found again before Board is used.
        match = engine->FindObjectOfType<VersusMatch>();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->round, 1);
        EXPECT_FALSE(Board(0).IsGamePaused());
      }
    }
  }
}

TEST_F(VersusMatchTest, OnceTheMatchIsDecidedBackLeavesForTheMenu) {
  engine->RegisterScene("MainMenu", [] { GameObject::Create("MainMenuStandIn"); });
  Open(VersusSeat::Player, VersusSeat::CpuEasy, 1);
  ToPlay();
  // One win short of the match, so the single round staged below decides it.
  match->sides[0].wins = VersusMatch::kRoundsToWin - 1;
  std::vector<std::string> rows(kBoardRows - 1, "1.......");
  ASSERT_TRUE(Board(1).CreateLevel(Level(rows)));
  Place(1, kBoardRows - 1, 0, 2, 1);
  ASSERT_EQ(match->phase, VersusMatch::Phase::MatchOver);
  // With the match over, Escape leaves for the menu instead of pausing. The match goes with its
  // scene, so it is not touched after this.
  bctest::InjectKey(*backend, InputEvent::Type::KeyDown, Key::Escape);
  Frames(3);
  EXPECT_EQ(engine->currentSceneName(), "MainMenu");
}
