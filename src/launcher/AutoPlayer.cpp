/*
 * Plays the game by itself: once the launcher has been ready for a few frames, it asks the solver
 * or a person model for a shot and injects a press and a lift at the matching screen point.
 * PlayerController then aims and fires as it would for a finger. The script command finds or
 * creates the one player object and sets its shot count, input queue and person; Update does
 * nothing until those are set.
 */
#include "launcher/AutoPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "launcher/LauncherScriptCommands.h"
#include "launcher/PlayerController.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "modes/LevelManager.h"
#include "solver/ShotPlanner.h"

namespace bubble {
using namespace eng;

namespace {
// Differs from the mouse's finger 0 and the script commands' 9 and 10, so their touches don't mix.
constexpr int kAutoFinger = 8;
}  // namespace

namespace {
PlannerContext Context(BubbleShooterBase& b, Vec2 launcher, float maxAngle) {
  PlannerContext ctx;
  ctx.launcher = b.playerBubble ? b.playerBubble->transform().position() : launcher;
  ctx.maxAngle = maxAngle;
  // The puzzle rules say when a miss brings the board down; the planner weighs that.
  if (const LevelManager* rules = Engine::Get().FindObjectOfType<LevelManager>()) {
    const int32_t n = rules->shiftBubblesDownAfterMoves;
    // Never below 1: a limit of 5 with 3 moves counted gives 2, and 5 with 5 gives 1.
    ctx.missesBeforeShift = n <= 0 ? 1 : std::max(1, n - rules->movesCounter);
  }
  return ctx;
}
}  // namespace

// Leaves degrees as it was when no shot is found.
bool AutoPlayer::ChooseShot(BubbleShooterBase& b, Vec2 launcher, float maxAngle, float& degrees) {
  const ShotChoice choice = ShotPlanner::Choose(b, Context(b, launcher, maxAngle));
  if (choice.found) degrees = choice.degrees;
  return choice.found;
}

void AutoPlayer::Update() {
  if (shotsLeft <= 0 || !input) return;
  BubbleShooterBase* board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  PlayerController* launcher = Engine::Get().FindObjectOfType<PlayerController>();
  Camera* cam = Camera::main();
  if (!board || !launcher || !cam || !board->CanShootBubble() || board->IsGameOver() || board->IsGamePaused()) {
    // The wait starts over after each interruption, so only consecutive ready frames count.
    readyFrames_ = 0;
    return;
  }
  // With 12, eleven ready frames pass and the twelfth shoots.
  if (++readyFrames_ < framesBetweenShots) return;
  readyFrames_ = 0;
  Vec2 from = launcher->transform().position();
  // Either player may swap the ready and the next bubble first, as a tap on the next one does.
  PlannerContext ctx = Context(*board, from, launcher->maxPlayerRotation - 1.0f);
  ctx.allowSwap = true;
  const ShotChoice choice = person ? person->Choose(*board, ctx) : ShotPlanner::Choose(*board, ctx);
  // With no shot found it still fires, straight up, and that uses up one of shotsLeft.
  const float deg = choice.found ? choice.degrees : 0;
  // The swap comes before the press, because the angle was chosen for the bubble it makes ready.
  if (choice.found && choice.swap) board->SwapLauncherBubbles();
  InputEvent ev;
  ev.type = InputEvent::Type::TouchDown;
  ev.id = kAutoFinger;
  // Measured from the launcher's own position, as PlayerController measures the angle back: 0 taps
  // 3 units above it, 90 taps 3 units to its left.
  ev.pos = cam->WorldToScreenPoint(from + Vec2{0, kScriptedTapDistance}.Rotated(deg));
  input->Inject(ev);
  // Injected during this frame, the press reaches the game next frame; the lift one later.
  ev.type = InputEvent::Type::TouchUp;
  input->InjectAt(Engine::Get().frameCount + 2, ev);
  --shotsLeft;
}

void RegisterAutoPlayScriptCommand(InputQueue& input, PlayerModel player, uint64_t seed) {
  // "autoplay N", "autoplay N solver", "autoplay N person", "autoplay N person 4".
  auto read = [player](const ScriptEvent& e, long& n, PlayerModel& who, std::string& error) {
    // Starts from the run's defaults, so arguments replace only what they name.
    who = player;
    if (!Script::ReadInteger(e.args[0], 0, 100000, n)) {
      error = "autoplay takes a number of shots from 0 to 100000, not '" + e.args[0] + "'";
      return false;
    }
    if (e.args.size() > 1 && !PlayerModel::ParseKind(e.args[1], who.kind)) {
      error = "autoplay's player is solver or person, not '" + e.args[1] + "'";
      return false;
    }
    if (e.args.size() > 2) {
      char* end = nullptr;
      const double d = std::strtod(e.args[2].c_str(), &end);
      // Written as a negated range so that NaN fails too; "5 solver 4" is refused because only a
      // person has an aim error.
      if (*end || !(d >= 0 && d <= 30) || who.kind != PlayerModel::Kind::Person) {
        error = "autoplay's aim error is a person's, from 0 to 30 degrees, not '" + e.args[2] + "'";
        return false;
      }
      who.aimError = static_cast<float>(d);
    }
    return true;
  };
  Script::RegisterCommand("autoplay", 1, 3, [&input, read, seed](const ScriptEvent& e, std::string& error) {
    long n = 0;
    PlayerModel who;
    if (!read(e, n, who, error)) {
      error = "line " + std::to_string(e.line) + ": " + error;
      return false;
    }
    AutoPlayer* p = Engine::Get().FindObjectOfType<AutoPlayer>();
    if (!p) {
      // It plays on across scene changes: "autoplay 100" plays every board of the run.
      GameObject* o = GameObject::Create("AutoPlayer");
      DontDestroyOnLoad(o);
      p = o->AddComponent<AutoPlayer>();
    }
    p->input = &input;
    // Replaces the count rather than adding to it: "autoplay 0" stops a running player.
    p->shotsLeft = static_cast<int32_t>(n);
    p->person.reset();
    if (who.kind == PlayerModel::Kind::Person) p->person = std::make_unique<PersonModel>(seed, who.aimError);
    return true;
  }, [read](const ScriptEvent& e, std::string& error) {
    long n = 0;
    PlayerModel who;
    return read(e, n, who, error);
  });
}

}  // namespace bubble
