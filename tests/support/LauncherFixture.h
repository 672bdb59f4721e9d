#pragma once
// The game's board with the cannon on it, for the launcher's tests: each test lays out its own
// level, and touches at launcher angles drive the real input.
#include <cstdint>
#include <vector>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "levels/BoardLayout.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "support/InjectInput.h"

class LauncherTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    board = bubble::BuildBoardScene();
    launcher = bubble::AddLauncherToBoard(board, launcherOptions);
    aim = launcher->aimController.get();
  }
  // A level of empty cells but a full top row of `type`.
  static bubble::LevelLayout TopRow(int32_t type) {
    bubble::LevelLayout layout(bubble::kBoardRows, std::vector<int32_t>(bubble::kBoardColumns, -1));
    layout[0] = std::vector<int32_t>(bubble::kBoardColumns, type);
    return layout;
  }
  // The screen point at raw launcher angle `deg` (0 up, positive left), `dist` world units out.
  eng::Vec2 ScreenAt(float deg, float dist = 0.6f) const {
    return eng::Camera::main()->WorldToScreenPoint(launcher->transform().position() + eng::Vec2{0, dist}.Rotated(deg));
  }
  // A touch event, seen by the frame it runs.
  void Touch(eng::InputEvent::Type type, eng::Vec2 screen, int finger = 0) {
    bctest::InjectPointer(*backend, type, finger, screen);
    Frames(1);
  }

  bubble::LauncherSceneOptions launcherOptions;  // set before SetUp to change the launcher
  bubble::BubbleShooterBase* board = nullptr;
  bubble::PlayerController* launcher = nullptr;
  bubble::AimController* aim = nullptr;
};
