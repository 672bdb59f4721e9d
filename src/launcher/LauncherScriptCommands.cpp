#include "launcher/LauncherScriptCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "board/BubbleShooterBase.h"
#include "launcher/PlayerController.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace bubble {

using namespace eng;

namespace {
// A finger id of its own, so a scripted shot never collides with the mouse's finger 0.
constexpr int kScriptFinger = 9;
}  // namespace

namespace {
bool ReadShootAngle(const std::string& degrees, float& deg, std::string& error) {
  if (!Script::ReadNumber(degrees, deg)) {
    error = "shoot takes an angle in degrees, not '" + degrees + "'";
    return false;
  }
  return true;
}
}  // namespace

bool ShootTapPoint(const std::string& degrees, Vec2 launcher, Vec2& screenPoint, std::string& error) {
  float deg = 0;
  if (!ReadShootAngle(degrees, deg, error)) return false;
  const Camera* cam = Camera::main();
  if (!cam) {
    error = "shoot: the scene has no camera";
    return false;
  }
  // The tap starts 3 units straight up and is turned about the launcher: 90 degrees lands it 3
  // units to the left.
  screenPoint = cam->WorldToScreenPoint(launcher + Vec2{0, kScriptedTapDistance}.Rotated(deg));
  return true;
}

namespace {

// The launcher of the first player (index 0) or of the second (a versus match's right board).
PlayerController* LauncherOf(int32_t playerIndex) {
  for (PlayerController* p : Engine::Get().FindObjectsOfType<PlayerController>())
    if (p->playerIndex == playerIndex) return p;
  return nullptr;
}

bool Shoot(InputQueue& input, const ScriptEvent& e, const std::string& degrees, int32_t player, std::string& error) {
  const PlayerController* launcher = LauncherOf(player);
  if (!launcher) {
    error = "line " + std::to_string(e.line) + ": shoot: there is no " + (player ? "second " : "") +
            "launcher in this scene";
    return false;
  }
  Vec2 p;
  if (!ShootTapPoint(degrees, launcher->transform().position(), p, error)) {
    error = "line " + std::to_string(e.line) + ": " + error;
    return false;
  }
  InputEvent ev;
  ev.type = InputEvent::Type::TouchDown;
  ev.id = kScriptFinger + player;  // each player's finger: both may shoot in one frame
  ev.pos = p;
  input.Inject(ev);
  ev.type = InputEvent::Type::TouchUp;
  input.InjectAt(Engine::Get().frameCount + 1, ev);
  return true;
}

// Swaps the ready and the next bubble, as a tap on the next bubble does; refused (and so a
// no-op) during a flight or a reload.
bool Swap(const ScriptEvent& e, int32_t player, std::string& error) {
  const PlayerController* launcher = LauncherOf(player);
  BubbleShooterBase* board = launcher ? launcher->bubbleShooterBase.get() : nullptr;
  if (!board && player == 0) board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  if (!board) {
    error = "line " + std::to_string(e.line) + ": swap: there is no " + (player ? "second " : "") +
            "board in this scene";
    return false;
  }
  board->SwapLauncherBubbles();
  return true;
}

}  // namespace

void RegisterLauncherScriptCommands(InputQueue& input) {
  Script::RegisterCommand("shoot", 1, 1, [&input](const ScriptEvent& e, std::string& error) {
    return Shoot(input, e, e.args[0], 0, error);
  }, [](const ScriptEvent& e, std::string& error) {
    float deg = 0;
    return ReadShootAngle(e.args[0], deg, error);
  });
  Script::RegisterCommand("swap", 0, 0, [](const ScriptEvent& e, std::string& error) { return Swap(e, 0, error); });
  // The second player's launcher (a versus match's right board): "p2 shoot DEG", "p2 swap".
  Script::RegisterCommand("p2", 1, 2, [&input](const ScriptEvent& e, std::string& error) {
    if (e.args[0] == "shoot") return Shoot(input, e, e.args[1], 1, error);
    return Swap(e, 1, error);
  }, [](const ScriptEvent& e, std::string& error) {
    float deg = 0;
    if (e.args[0] == "shoot" && e.args.size() == 2) return ReadShootAngle(e.args[1], deg, error);
    if (e.args[0] == "swap" && e.args.size() == 1) return true;
    error = "p2 takes 'shoot DEG' or 'swap'";
    return false;
  });
}

}  // namespace bubble
