/*
 * Plays touches, mouse, keys, gamepad and the script's shoot command against the launcher on a
 * board and checks its rotation, the guide's segments, the cannon's clip and whether the board can
 * shoot. A gesture runs through Down, Move and Up: the press aims, a drag aims again and the
 * release fires if the last angle was in range. A shot is recognised by CanShootBubble turning
 * false while the bubble flies. The keys fixture adds Key, which only queues an event, and Hold,
 * which runs the frames around a press.
 */
#include "launcher/PlayerController.h"

#include "launcher/LauncherScriptCommands.h"
#include "platform/app/Dump.h"
#include "platform/app/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "support/LauncherFixture.h"

using namespace eng;
using namespace bubble;

// The game's board with the cannon on it and one row of bubbles at the top.
class PlayerControllerTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    ASSERT_TRUE(board->CreateLevel(TopRow(2)));
    Frames(1);
  }
  void Down(float deg) { Touch(InputEvent::Type::TouchDown, ScreenAt(deg)); }
  void Move(float deg) { Touch(InputEvent::Type::TouchMove, ScreenAt(deg)); }
  void Up(float deg) { Touch(InputEvent::Type::TouchUp, ScreenAt(deg)); }
  std::string Clip() const {
    const AnimationClip* c = launcher->playerAnim->clip();
    return c ? c->name : "";
  }
  float Rotation() const { return launcher->transform().rotation(); }
  // A pause button at the top left of the screen, over the board: touches on it are the UI's.
  void AddPauseButton() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* pause = GameObject::Create("PauseBtn", canvas);
    pause->AddComponent<UIRect>()->Place({0, 0}, {40, 40}, {200, 200});
    pause->AddComponent<UIImage>();
    pause->AddComponent<Button>();
    Frames(1);
  }
};

TEST_F(PlayerControllerTest, ATapInRangeAimsThenFiresAndTheLauncherIdlesDuringTheFlight) {
  ASSERT_EQ(board->player.get(), launcher->gameObject());  // the board fires along this object
  Down(0);
  EXPECT_NEAR(Rotation(), 0, 1e-3f);
  EXPECT_TRUE(launcher->canShoot);
  EXPECT_EQ(Clip(), "CannonPress");
  EXPECT_FALSE(aim->aimSegments.empty());
  EXPECT_EQ(aim->aimSegments.front()->GetComponent<SpriteRenderer>()->sprite, board->PlayerBubbleSprite());

  // The release is what fires. The guide goes with it, and canShoot falls back to false until the
  // next aim in range.
  Up(0);
  EXPECT_EQ(Clip(), "CannonFire");
  EXPECT_TRUE(launcher->playerAudio->isPlaying());
  EXPECT_EQ(launcher->playerAudio->clip, launcher->shootSound);
  EXPECT_FALSE(board->CanShootBubble());
  EXPECT_TRUE(aim->aimSegments.empty());
  EXPECT_FALSE(launcher->canShoot);
  EXPECT_FALSE(launcher->frameSkipped);

  // A finger put down while the shot flies aims already, with the next bubble's colour.
  ASSERT_FALSE(board->CanShootBubble());
  // The first shot is still in flight, so this press can only aim; its guide must show the bubble
  // fired next, not the one in the air.
  Down(30);
  EXPECT_NEAR(Rotation(), 30, 1e-3f);
  ASSERT_FALSE(aim->aimSegments.empty());
  EXPECT_EQ(aim->aimSegments.front()->GetComponent<SpriteRenderer>()->sprite, board->ReadyBubbleSprite());
  EXPECT_EQ(board->ReadyBubbleSprite(), board->bubbleSprites[static_cast<size_t>(board->nextBubble->BubbleType())]);
}

TEST_F(PlayerControllerTest, OutOfRangeTheLauncherStopsAtTheNearerBoundHidesTheGuideAndReleasesWithoutAShot) {
  // Raw angle sent and rotation expected, with bounds at 70 and -70. 80 stops at 70. -250 is the
  // same direction as 110, which is 40 degrees from 70 and 180 from -70, so it also gives 70. -110
  // is the mirror case and gives -70. Straight down, -180, is 110 degrees from both bounds and
  // settles on 70.
  struct Case {
    float raw, rotation;
  } cases[] = {{80, 70}, {-250, 70}, {-110, -70}, {-180, 70}};
  for (const Case& c : cases) {
    Down(c.raw);
    EXPECT_NEAR(Rotation(), c.rotation, 1e-3f) << c.raw;
    EXPECT_FALSE(launcher->canShoot) << c.raw;
    EXPECT_TRUE(aim->aimSegments.empty()) << c.raw;
    Up(c.raw);
    EXPECT_EQ(Clip(), "CannonRelease") << c.raw;
    EXPECT_TRUE(board->CanShootBubble()) << c.raw;
  }
}

TEST_F(PlayerControllerTest, DraggingOutOfRangeAndBackFiresAtTheLastAim) {
  Down(20);
  EXPECT_FALSE(aim->aimSegments.empty());
  // Leaving the range hides the guide and withdraws the shot but does not end the gesture: the
  // same finger coming back to -30 aims again and its release fires.
  Move(85);
  EXPECT_TRUE(aim->aimSegments.empty());
  EXPECT_FALSE(launcher->canShoot);
  Move(-30);
  EXPECT_NEAR(Rotation(), -30, 1e-3f);
  EXPECT_FALSE(aim->aimSegments.empty());
  Up(-30);
  EXPECT_EQ(Clip(), "CannonFire");
  EXPECT_FALSE(board->CanShootBubble());
}

TEST_F(PlayerControllerTest, ATouchOnAButtonNeitherAimsNorFires) {
  AddPauseButton();
  const Vec2 onButton{140, 140};  // up and to the left of the launcher: in range
  Touch(InputEvent::Type::TouchDown, onButton);
  // Confirms that the point really lies on the button. Otherwise an untouched launcher would prove
  // nothing about the UI.
  ASSERT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_NEAR(Rotation(), 0, 1e-3f);
  EXPECT_TRUE(aim->aimSegments.empty());
  EXPECT_FALSE(launcher->frameSkipped);
  Touch(InputEvent::Type::TouchUp, onButton);
  EXPECT_TRUE(board->CanShootBubble());
  EXPECT_NE(Clip(), "CannonFire");
}

TEST_F(PlayerControllerTest, WhilePausedTheGuideIsClearedEveryFrameAndTouchesAreIgnored) {
  Down(10);
  ASSERT_FALSE(aim->aimSegments.empty());
  board->PauseGame(false);
  Frames(1);
  EXPECT_TRUE(aim->aimSegments.empty());
  // A guide cleared once, at the moment of pausing, would leave this one standing; finding it gone
  // shows the clearing is repeated.
  aim->DrawAim({{0, 0}, {0, 1}}, nullptr);  // whatever draws a guide meanwhile
  // 40 degrees is within range, so only the pause keeps the rotation at 10.
  Move(40);
  EXPECT_TRUE(aim->aimSegments.empty());
  EXPECT_NEAR(Rotation(), 10, 1e-3f);
  Up(40);
  EXPECT_TRUE(board->CanShootBubble());
  board->ResumeGame(false);
}

TEST_F(PlayerControllerTest, DumpShowsTheLauncherAndTheDotsOfTheGuide) {
  Down(0);
  // The size is read from the live guide, so the dump is compared with what is drawn: 12 segments
  // must appear as "dots":12.
  const size_t dots = aim->aimSegments.size();
  ASSERT_GT(dots, 0u);
  const std::string json = Dump::Build();
  EXPECT_NE(json.find("\"launcher\""), std::string::npos);
  EXPECT_NE(json.find("\"rotation\""), std::string::npos);
  EXPECT_NE(json.find("\"dots\":" + std::to_string(dots)), std::string::npos) << json.substr(0, 400);
}

TEST_F(PlayerControllerTest, TheShootCommandTapsThroughTheInputInTheGivenDirection) {
  RegisterLauncherScriptCommands(*backend);
  const Script::Handler* shoot = Script::FindHandler("shoot");
  ASSERT_NE(shoot, nullptr);
  std::string error;
  // A word, a number with a tail, values that are not finite and an empty argument. Number parsers
  // such as strtof accept nan and inf, so refusing them takes a check of its own.
  for (const char* bad : {"left", "12x", "nan", "inf", ""}) {
    ScriptEvent e{engine->frameCount, "shoot", {bad}, bad, 7};
    EXPECT_FALSE((*shoot)(e, error)) << bad;
    EXPECT_NE(error.find("line 7"), std::string::npos) << error;
  }
  EXPECT_TRUE(board->CanShootBubble());
  ScriptEvent e{engine->frameCount, "shoot", {"25"}, "25", 8};
  ASSERT_TRUE((*shoot)(e, error)) << error;
  // The tap is spread over two frames: the first presses and aims, the second releases and fires.
  Frames(1);
  EXPECT_NEAR(Rotation(), 25, 0.05f);
  Frames(1);
  EXPECT_FALSE(board->CanShootBubble());  // fired
}

// Keys turn the launcher at a steady rate within its range and fire along it.
class PlayerControllerKeysTest : public PlayerControllerTest {
 protected:
  // Runs no frame, so several keys can be queued for the same one, as Shift and an arrow are
  // below.
  void Key(InputEvent::Type type, eng::Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    backend->Inject(e);
  }
  // KeyDown is queued before the first frame and KeyUp after the last, so the key turns the
  // launcher for exactly `frames` frames; the extra frame delivers the release. At 60 degrees a
  // second and 60 frames a second, 12 frames turn 12 degrees.
  void Hold(eng::Key k, int frames) {
    Key(InputEvent::Type::KeyDown, k);
    Frames(frames);
    Key(InputEvent::Type::KeyUp, k);
    Frames(1);
  }
};

TEST_F(PlayerControllerKeysTest, HeldKeysTurnAtSixtyDegreesASecondTwentyWithShiftWithinTheRange) {
  struct Case {
    eng::Key key;
    bool shift;
    int frames;
    float expected;
  };
  // Positive angles are to the left. Half a second of a key turns 30 degrees; 140 frames would
  // be 140 degrees but the launcher stops at its 70 degree bound.
  const Case cases[] = {{eng::Key::Left, false, 30, 30},  {eng::Key::A, false, 30, 30},
                        {eng::Key::Right, false, 30, -30}, {eng::Key::D, false, 15, -15},
                        {eng::Key::Left, true, 30, 10},    {eng::Key::Right, false, 140, -70}};
  for (const Case& c : cases) {
    launcher->transform().SetRotation(0);
    // Shift goes down before the key and comes up after it, so the slow rate covers the whole
    // turn: 30 frames at 20 degrees a second make 10 degrees.
    if (c.shift) Key(InputEvent::Type::KeyDown, eng::Key::Shift);
    Hold(c.key, c.frames);
    if (c.shift) Key(InputEvent::Type::KeyUp, eng::Key::Shift);
    Frames(1);
    EXPECT_NEAR(Rotation(), c.expected, 1e-3f) << Input::KeyName(c.key) << (c.shift ? " with shift" : "");
    EXPECT_FALSE(aim->aimSegments.empty()) << "the guide shows while the keys aim";
  }
}

TEST_F(PlayerControllerKeysTest, SpaceEnterAndUpEachFireOneShotAlongTheLauncher) {
  for (eng::Key k : {eng::Key::Space, eng::Key::Enter, eng::Key::Up}) {
    // The last shot changed the board and used a bubble; a new level gives the next key the same
    // start.
    LevelLayout layout(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
    layout[0] = std::vector<int32_t>(kBoardColumns, 2);
    ASSERT_TRUE(board->CreateLevel(layout));
    Frames(1);
    ASSERT_TRUE(board->CanShootBubble());
    launcher->transform().SetRotation(0);
    Hold(eng::Key::Left, 12);  // 12 degrees to the left
    EXPECT_NEAR(Rotation(), 12, 1e-3f);
    const int moves = board->TotalMovesCount();
    Key(InputEvent::Type::KeyDown, k);
    Frames(1);
    EXPECT_FALSE(board->CanShootBubble()) << Input::KeyName(k);
    EXPECT_EQ(Clip(), "CannonFire");
    EXPECT_TRUE(aim->aimSegments.empty());
    Key(InputEvent::Type::KeyUp, k);
    // Waits for the move to be counted, but at most 600 frames, ten seconds of play, so a shot
    // that never counts fails the test instead of hanging it.
    for (int i = 0; i < 600 && board->TotalMovesCount() == moves; ++i) Frames(1);
    Frames(5);
    EXPECT_EQ(board->TotalMovesCount(), moves + 1) << "one press, one shot";
  }
}

TEST_F(PlayerControllerKeysTest, KeysAreIgnoredWhilePausedAndTurnTheLauncherWhileTheShotFlies) {
  board->PauseGame(false);
  // Unpaused, this hold would turn the launcher 10 degrees; the Space after it would fire.
  Hold(eng::Key::Left, 10);
  Key(InputEvent::Type::KeyDown, eng::Key::Space);
  Frames(2);
  Key(InputEvent::Type::KeyUp, eng::Key::Space);
  EXPECT_NEAR(Rotation(), 0, 1e-3f);
  EXPECT_TRUE(board->CanShootBubble());
  EXPECT_TRUE(aim->aimSegments.empty());
  board->ResumeGame(false);

  Key(InputEvent::Type::KeyDown, eng::Key::Space);
  Frames(1);
  ASSERT_FALSE(board->CanShootBubble());
  Key(InputEvent::Type::KeyUp, eng::Key::Space);
  Hold(eng::Key::Left, 10);
  EXPECT_NEAR(Rotation(), 10, 1e-3f) << "the next shot is aimed while this one flies";
  EXPECT_FALSE(aim->aimSegments.empty());
}

// On the desktop a mouse moving over the board with no button held aims; a click fires.
TEST_F(PlayerControllerTest, AHoveringMouseAimsAndShowsTheGuideAClickFiresAndUiTakesTheMouse) {
  AddPauseButton();

  Touch(InputEvent::Type::MouseMove, ScreenAt(25));
  EXPECT_NEAR(Rotation(), 25, 1e-3f);
  EXPECT_FALSE(aim->aimSegments.empty());
  EXPECT_TRUE(board->CanShootBubble()) << "hovering never fires";
  // No event arrives in these frames, so the guide has to last without fresh movement.
  Frames(3);
  EXPECT_FALSE(aim->aimSegments.empty()) << "the guide stays while the mouse rests";

  // Beyond the range (on the way to the bottom of the window): no guide, no shot, and the
  // launcher stays where the mouse last aimed it.
  Touch(InputEvent::Type::MouseMove, ScreenAt(-80));
  // A finger this far out would turn the launcher to the -70 bound; a hovering mouse leaves the
  // last aim, 25, alone.
  EXPECT_NEAR(Rotation(), 25, 1e-3f);
  EXPECT_TRUE(aim->aimSegments.empty());
  Touch(InputEvent::Type::MouseMove, Vec2{140, 140});  // over the pause button
  EXPECT_TRUE(aim->aimSegments.empty());
  EXPECT_NEAR(Rotation(), 25, 1e-3f);

  Touch(InputEvent::Type::MouseMove, ScreenAt(-15));
  EXPECT_NEAR(Rotation(), -15, 1e-3f);
  Touch(InputEvent::Type::MouseDown, ScreenAt(-15));
  EXPECT_TRUE(board->CanShootBubble());
  Touch(InputEvent::Type::MouseUp, ScreenAt(-15));
  EXPECT_FALSE(board->CanShootBubble()) << "the left click fired";
  EXPECT_EQ(Clip(), "CannonFire");
}

TEST_F(PlayerControllerTest, OnATouchScreenTheMouseDoesNotHover) {
  // The mouse event still arrives; this flag is what turns hovering off.
  backend->touchScreen = true;
  Touch(InputEvent::Type::MouseMove, ScreenAt(25));
  Frames(1);
  EXPECT_NEAR(Rotation(), 0, 1e-3f);
  EXPECT_TRUE(aim->aimSegments.empty());
}

TEST_F(PlayerControllerKeysTest, ThePadStickAndDpadTurnTheLauncherAndAFires) {
  InputEvent e;
  e.type = InputEvent::Type::PadAxis;
  e.id = static_cast<int>(PadAxis::LeftX);
  e.value = 1.0f;  // full right
  backend->Inject(e);
  Frames(30);
  // An axis keeps its last value until another event changes it, so one event turned the launcher
  // for 30 frames and a zero is needed to stop it.
  e.value = 0;
  backend->Inject(e);
  Frames(1);
  EXPECT_NEAR(Rotation(), -30, 1e-3f);
  EXPECT_FALSE(aim->aimSegments.empty());

  e.type = InputEvent::Type::PadDown;
  e.id = static_cast<int>(PadButton::DpadLeft);
  backend->Inject(e);
  Frames(15);
  e.type = InputEvent::Type::PadUp;
  backend->Inject(e);
  Frames(1);
  // 15 frames of the D-pad to the left bring -30 back to -15.
  EXPECT_NEAR(Rotation(), -15, 1e-3f);

  e.type = InputEvent::Type::PadDown;
  e.id = static_cast<int>(PadButton::A);
  backend->Inject(e);
  Frames(1);
  EXPECT_FALSE(board->CanShootBubble());
  EXPECT_EQ(Clip(), "CannonFire");
}

TEST_F(PlayerControllerTest, TheGuideGoesWhenItsTouchEndsOverAButtonOrIsCancelled) {
  backend->touchScreen = true;  // a real finger: no mouse hover draws a guide of its own
  AddPauseButton();
  const Vec2 onButton{140, 140};
  for (InputEvent::Type end : {InputEvent::Type::TouchUp, InputEvent::Type::TouchCancel}) {
    SCOPED_TRACE(end == InputEvent::Type::TouchUp ? "lifted over the button" : "cancelled");
    Down(20);
    Move(25);
    ASSERT_FALSE(aim->aimSegments.empty());
    Touch(InputEvent::Type::TouchMove, onButton);  // the finger slides onto the pause button
    Touch(end, onButton);
    EXPECT_TRUE(aim->aimSegments.empty());
    // More frames with no finger down, to catch a guide drawn again after the touch has ended.
    Frames(3);
    EXPECT_TRUE(aim->aimSegments.empty());
    EXPECT_TRUE(board->CanShootBubble());  // and nothing was fired
  }
}
