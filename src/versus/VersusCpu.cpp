#include "versus/VersusCpu.h"

#include <algorithm>
#include <cmath>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "launcher/PlayerController.h"
#include "platform/core/Engine.h"
#include "solver/ShotPlanner.h"

namespace bubble {

using namespace eng;

CpuStrength StrengthOf(VersusSeat seat) {
  switch (seat) {
    case VersusSeat::CpuEasy: return {4.0f, 1.6f, false};
    case VersusSeat::CpuHard: return {0.5f, 0.7f, false};
    default: return {2.0f, 1.1f, false};
  }
}

void VersusCpu::Start() {
  const VersusMatch* m = match.get();
  // Each side's hand has a sequence of its own from the match's seed.
  hand_ = std::make_unique<PersonModel>((m ? m->seed : 1) * 2 + static_cast<uint64_t>(side) + 1,
                                        StrengthOf(m ? m->sides[side].seat : VersusSeat::CpuNormal).aimError);
}

bool VersusCpu::Decide() {
  VersusMatch* m = match.get();
  VersusSide& s = m->sides[side];
  BubbleShooterBase* board = s.board.get();
  PlayerController* launcher = s.launcher.get();
  const CpuStrength strength = StrengthOf(s.seat);
  PlannerContext ctx;
  ctx.launcher = board->playerBubble ? board->playerBubble->transform().position() : launcher->transform().position();
  ctx.maxAngle = launcher->maxPlayerRotation - 1.0f;
  ctx.missesBeforeShift = std::max(1, VersusMatch::kShotsPerDrop - s.movesCounter);
  ctx.allowSwap = true;
  ShotChoice choice;
  if (strength.lookAhead) {
    ctx.lookAhead = true;
    choice = ShotPlanner::Choose(*board, ctx);
    if (choice.found)
      choice.degrees = std::clamp(choice.degrees + hand_->NextError(), -ctx.maxAngle, ctx.maxAngle);
  } else {
    choice = hand_->Choose(*board, ctx);
  }
  target_ = choice.found ? choice.degrees : 0.0f;
  swap_ = choice.found && choice.swap;
  fireAt_ = Time::time() + strength.thinkSeconds;
  return true;
}

void VersusCpu::Update() {
  VersusMatch* m = match.get();
  if (!m || !hand_) return;
  VersusSide& s = m->sides[side];
  BubbleShooterBase* board = s.board.get();
  PlayerController* launcher = s.launcher.get();
  // A new round, or a round over: whatever it was thinking about is gone.
  if (!m->Playing() || round_ != m->round) {
    thinking_ = false;
    round_ = m->round;
    if (!m->Playing()) return;
  }
  if (!board || !launcher || board->IsGameOver() || board->IsGamePaused()) return;
  // It looks at the board once the last shot's falls and incoming bubbles have settled.
  if (!board->CanShootBubble() || s.resolving) {
    thinking_ = false;
    return;
  }
  if (!thinking_) thinking_ = Decide();
  // The launcher turns towards the shot while it thinks, as a hand would.
  Transform& t = launcher->transform();
  // In whole degrees: the turned barrel's pictures are kept and drawn again, not made anew.
  const float step = turnSpeed * Time::deltaTime();
  const float now = t.rotation();
  const float next = std::fabs(target_ - now) <= step ? target_ : now + (target_ > now ? step : -step);
  t.SetRotation(std::round(next));
  if (Time::time() < fireAt_) return;
  thinking_ = false;
  if (swap_) board->SwapLauncherBubbles();
  launcher->FireAt(target_);
}

}  // namespace bubble
