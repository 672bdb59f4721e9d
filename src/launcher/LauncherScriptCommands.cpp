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
  screenPoint = cam->WorldToScreenPoint(launcher + Vec2{0, kScriptedTapDistance}.Rotated(deg));
  return true;
}

void RegisterLauncherScriptCommands(InputQueue& input) {
  Script::RegisterCommand("shoot", 1, 1, [&input](const ScriptEvent& e, std::string& error) {
    const PlayerController* launcher = Engine::Get().FindObjectOfType<PlayerController>();
    if (!launcher) {
      error = "line " + std::to_string(e.line) + ": shoot: there is no launcher in this scene";
      return false;
    }
    Vec2 p;
    if (!ShootTapPoint(e.args[0], launcher->transform().position(), p, error)) {
      error = "line " + std::to_string(e.line) + ": " + error;
      return false;
    }
    InputEvent ev;
    ev.type = InputEvent::Type::TouchDown;
    ev.id = kScriptFinger;
    ev.pos = p;
    input.Inject(ev);
    ev.type = InputEvent::Type::TouchUp;
    input.InjectAt(Engine::Get().frameCount + 1, ev);
    return true;
  }, [](const ScriptEvent& e, std::string& error) {
    float deg = 0;
    return ReadShootAngle(e.args[0], deg, error);
  });
  // Swaps the ready and the next bubble, as a tap on the next bubble does; refused (and so
  // a no-op) during a flight or a reload.
  Script::RegisterCommand("swap", 0, 0, [](const ScriptEvent& e, std::string& error) {
    BubbleShooterBase* board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
    if (!board) {
      error = "line " + std::to_string(e.line) + ": swap: there is no board in this scene";
      return false;
    }
    board->SwapLauncherBubbles();
    return true;
  });
}

}  // namespace bubble
