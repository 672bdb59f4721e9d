#include "launcher/AutoPlayer.h"

#include <cmath>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "launcher/LauncherScriptCommands.h"
#include "launcher/PlayerController.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace bubble {
using namespace eng;

namespace {
constexpr int kAutoFinger = 8;

int TypeAt(const BubbleShooterBase& b, int i, int j) {
  const Bubble* c = b.GetBubbleAt(i, j);
  return c ? c->BubbleType() : -2;  // -2: outside the board
}

void Neighbours(const BubbleShooterBase& b, int i, int j, std::vector<std::pair<int, int>>& out) {
  out.clear();
  int parity = (i + b.rowOffset) % 2;
  static const int kOff[2][6][2] = {{{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}},
                                    {{0, 1}, {1, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, 1}}};
  for (auto& o : kOff[parity]) {
    int ni = i + o[0], nj = j + o[1];
    if (ni >= 0 && nj >= 0 && ni < b.numberOfRows && nj < b.numberOfColumns) out.push_back({ni, nj});
  }
}

// How many bubbles of this colour a shot landing in (i, j) would join.
int GroupSize(const BubbleShooterBase& b, int i, int j, int type) {
  std::vector<std::vector<bool>> seen(b.numberOfRows, std::vector<bool>(b.numberOfColumns, false));
  std::vector<std::pair<int, int>> stack{{i, j}}, nb;
  seen[i][j] = true;
  int n = 0;
  while (!stack.empty()) {
    auto [ci, cj] = stack.back();
    stack.pop_back();
    ++n;
    Neighbours(b, ci, cj, nb);
    for (auto [ni, nj] : nb)
      if (!seen[ni][nj] && TypeAt(b, ni, nj) == type) {
        seen[ni][nj] = true;
        stack.push_back({ni, nj});
      }
  }
  return n;
}
}  // namespace

bool AutoPlayer::ChooseShot(const BubbleShooterBase& b, Vec2 launcher, float maxAngle, float& degrees) {
  if (!b.playerBubble) return false;
  const int type = b.playerBubble->BubbleType();
  float bestScore = -1e9f;
  bool found = false;
  std::vector<std::pair<int, int>> nb;
  for (int i = 0; i < b.numberOfRows - 1; ++i)
    for (int j = 0; j < b.numberOfColumns; ++j) {
      if (TypeAt(b, i, j) != -1) continue;
      Neighbours(b, i, j, nb);
      bool attached = i == 0;
      for (auto [ni, nj] : nb) attached = attached || TypeAt(b, ni, nj) >= 0;
      if (!attached) continue;
      Vec2 target = b.GetBubblePosition(i, j);
      Vec2 d = target - launcher;
      float dist = d.Length();
      if (dist < 1e-3f) continue;
      float angle = std::atan2(-d.x, d.y) * kRad2Deg;
      if (std::fabs(angle) > maxAngle) continue;
      // The way there must be clear: a flying bubble stops as soon as it comes within one
      // width of another, so it must first touch something right at the target cell.
      RaycastHit2D hit = Physics2D::CircleCast(launcher, b.bubbleWidth * 0.49f, d / dist, dist);
      if (hit && hit.distance < dist - b.bubbleWidth * 0.3f) continue;
      int group = GroupSize(b, i, j, type);
      float score = (group >= 3 ? 100.0f + 10.0f * group : static_cast<float>(group)) - 0.5f * static_cast<float>(i);
      if (score > bestScore) {
        bestScore = score;
        degrees = angle;
        found = true;
      }
    }
  return found;
}

void AutoPlayer::Update() {
  if (shotsLeft <= 0 || !backend) return;
  BubbleShooterBase* board = Engine::Get().FindObjectOfType<BubbleShooterBase>();
  PlayerController* launcher = Engine::Get().FindObjectOfType<PlayerController>();
  Camera* cam = Camera::main();
  if (!board || !launcher || !cam || !board->CanShootBubble() || board->IsGameOver() || board->IsGamePaused()) {
    readyFrames_ = 0;
    return;
  }
  if (++readyFrames_ < framesBetweenShots) return;
  readyFrames_ = 0;
  Vec2 from = launcher->transform().position();
  float deg = 0;
  if (!ChooseShot(*board, from, launcher->maxPlayerRotation - 1.0f, deg)) deg = 0;
  InputEvent ev;
  ev.type = InputEvent::Type::TouchDown;
  ev.id = kAutoFinger;
  ev.pos = cam->WorldToScreenPoint(from + Vec2{0, kScriptedTapDistance}.Rotated(deg));
  backend->Inject(ev);
  // Injected during this frame, the press reaches the game next frame; the lift one later.
  ev.type = InputEvent::Type::TouchUp;
  backend->InjectAt(Engine::Get().frameCount + 2, ev);
  --shotsLeft;
}

void RegisterAutoPlayScriptCommand(Backend& backend) {
  auto readShots = [](const ScriptEvent& e, long& n, std::string& error) {
    if (Script::ReadInteger(e.args[0], 0, 100000, n)) return true;
    error = "autoplay takes a number of shots from 0 to 100000, not '" + e.args[0] + "'";
    return false;
  };
  Script::RegisterCommand("autoplay", 1, 1, [&backend, readShots](const ScriptEvent& e, std::string& error) {
    long n = 0;
    if (!readShots(e, n, error)) {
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
    p->backend = &backend;
    p->shotsLeft = static_cast<int32_t>(n);
    return true;
  }, [readShots](const ScriptEvent& e, std::string& error) {
    long n = 0;
    return readShots(e, n, error);
  });
}

}  // namespace bubble
