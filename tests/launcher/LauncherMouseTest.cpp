// The desktop mouse and the launcher in the states where it must leave the aim alone: below
// the launcher, whatever came before, and under the win and game-over panels.
#include <gtest/gtest.h>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "content/UiTemplates.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "levels/BoardLayout.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "support/EngineFixture.h"
#include "support/InjectInput.h"
#include "ui/GameUI.h"

using namespace eng;
using namespace bubble;

// Sends injected mouse and key events to a launcher on a real board and reads the result from the
// launcher's rotation, the aim guide's segments and the board's readiness to shoot. SetUp builds
// the scene and Restart rebuilds it, so a table's cases do not inherit one another's aim. Mouse
// and Key inject one event and run one frame, so a check may follow at once. Both tests note the
// aim first, then compare against it after input that must change nothing.
class LauncherMouseTest : public EngineTest {
 public:  // the cases of a table drive it from outside
  using EngineTest::Frames;
  void SetUp() override {
    EngineTest::SetUp();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    board = BuildBoardScene();
    launcher = AddLauncherToBoard(board);
    hud = BuildGameHud(board, HudMode::Puzzle);
    // -1 leaves a cell empty; the next line fills only the top row, with type 2.
    LevelLayout layout(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
    layout[0] = std::vector<int32_t>(kBoardColumns, 2);
    ASSERT_TRUE(board->CreateLevel(layout));
    Frames(1);
  }
  // A fresh scene for the next case of a table.
  void Restart() {
    // Ends the running scene before SetUp builds another. The framework's own TearDown then closes
    // the last one, so SetUp and TearDown stay paired.
    EngineTest::TearDown();
    SetUp();
  }
  // The screen point at raw launcher angle `deg` (0 up, positive left, 180 straight down).
  Vec2 ScreenAt(float deg, float dist = 0.6f) const {
    // The offset starts straight up and is rotated: at 180 degrees (0, 0.6) becomes (0, -0.6),
    // under the launcher, and at 90 it becomes (-0.6, 0), to its left.
    return Camera::main()->WorldToScreenPoint(launcher->transform().position() + Vec2{0, dist}.Rotated(deg));
  }
  void Mouse(InputEvent::Type type, Vec2 screen) {
    InputEvent e;
    e.type = type;
    e.pos = screen;
    backend->Inject(e);
    Frames(1);
  }
  void Key(InputEvent::Type type, eng::Key k) {
    bctest::InjectKey(*backend, type, k);
    Frames(1);
  }
  float Rotation() const { return launcher->transform().rotation(); }
  bool GuideShown() const { return !launcher->aimController->aimSegments.empty(); }

  BubbleShooterBase* board = nullptr;
  PlayerController* launcher = nullptr;
  GameHud hud;
};

TEST_F(LauncherMouseTest, TheMouseBelowTheLauncherLeavesTheAimWhateverCameBefore) {
  struct Case {
    const char* state;
    // A plain function pointer takes only lambdas without captures, so the fixture comes in as the
    // argument.
    void (*before)(LauncherMouseTest&);
    bool pressBelow = false;  // the button goes down below the launcher, after `before`
  };
  const Case cases[] = {
      {"the first mouse event", [](LauncherMouseTest&) {}},
      {"after a hover in range", [](LauncherMouseTest& t) { t.Mouse(InputEvent::Type::MouseMove, t.ScreenAt(20)); }},
      {"after the keys turned it",
       [](LauncherMouseTest& t) {
         t.Key(InputEvent::Type::KeyDown, eng::Key::Left);
         t.Frames(10);
         t.Key(InputEvent::Type::KeyUp, eng::Key::Left);
       }},
      {"with the button held from a press in range",
       [](LauncherMouseTest& t) {
         t.Mouse(InputEvent::Type::MouseMove, t.ScreenAt(-20));
         // No release follows, so the moves in the loop below are drags.
         t.Mouse(InputEvent::Type::MouseDown, t.ScreenAt(-20));
       }},
      {"with the button pressed below after a hover", [](LauncherMouseTest& t) {
         t.Mouse(InputEvent::Type::MouseMove, t.ScreenAt(-30));
       }, true},
  };
  for (const Case& c : cases) {
    Restart();
    c.before(*this);
    // Taken before the press below, so a press that turned the launcher would show too.
    const float before = Rotation();
    if (c.pressBelow) {
      Mouse(InputEvent::Type::MouseMove, ScreenAt(180));
      Mouse(InputEvent::Type::MouseDown, ScreenAt(180));
    }
    // 179 and -179 lie on either side of straight down, where the angle changes sign; 120 and -120
    // are below to the left and right.
    for (float deg : {180.0f, 179.0f, -179.0f, 120.0f, -120.0f}) {
      Mouse(InputEvent::Type::MouseMove, ScreenAt(deg));
      EXPECT_NEAR(Rotation(), before, 1e-3f) << c.state << ", mouse at " << deg;
    }
    EXPECT_FALSE(GuideShown()) << c.state;
    Mouse(InputEvent::Type::MouseUp, ScreenAt(180));
    EXPECT_TRUE(board->CanShootBubble()) << c.state << ": a release below fires nothing";
    EXPECT_NEAR(Rotation(), before, 1e-3f) << c.state;
  }
}

TEST_F(LauncherMouseTest, UnderTheWinAndGameOverPanelsTheMouseNeitherAimsNorFires) {
  for (bool win : {true, false}) {
    Restart();
    // An aim of 10 differs from both the resting 0 and the -40 used later, so a launcher that
    // moved would be seen.
    Mouse(InputEvent::Type::MouseMove, ScreenAt(10));
    ASSERT_NEAR(Rotation(), 10, 1e-3f);
    if (win) {
      hud.gameUI->SetGameWinUI(hud.gameWinUI.get());
      hud.gameUI->ShowGameWinUI();
    } else {
      hud.gameUI->SetGameOverUI(hud.gameOverUI.get());
      hud.gameUI->ShowGameOverUI();
    }
    Frames(60);  // the panel has slid in; the board below it could still shoot
    ASSERT_TRUE(board->CanShootBubble());
    const char* panel = win ? "win" : "game over";
    const Vec2 free = ScreenAt(-40);  // beside the launcher, below the panel's window
    Mouse(InputEvent::Type::MouseMove, free);
    EXPECT_NEAR(Rotation(), 10, 1e-3f) << panel << ": the launcher does not follow the mouse";
    EXPECT_FALSE(GuideShown());
    Mouse(InputEvent::Type::MouseDown, free);
    Mouse(InputEvent::Type::MouseUp, free);
    // Without the panel this would turn the launcher about 11 degrees, to 21: one frame in Key and
    // ten more.
    Key(InputEvent::Type::KeyDown, eng::Key::Left);
    Frames(10);
    Key(InputEvent::Type::KeyUp, eng::Key::Left);
    EXPECT_NEAR(Rotation(), 10, 1e-3f) << panel << ": nor the keys";
    Key(InputEvent::Type::KeyDown, eng::Key::Space);
    Key(InputEvent::Type::KeyUp, eng::Key::Space);
    EXPECT_TRUE(board->CanShootBubble()) << panel << ": nothing fires";
  }
}
