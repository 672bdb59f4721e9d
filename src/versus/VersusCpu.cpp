#include "versus/VersusCpu.h"

#include <algorithm>
#include <chrono>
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

namespace {

#ifdef __EMSCRIPTEN__
double g_sliceBudget = kBrowserCpuSlice;
#else
double g_sliceBudget = 0;
#endif

// The planner's full choice with the hand's error on it; the error is drawn first, as the
// person model draws its own.
PlanSteps LookAheadSteps(BubbleShooterBase* board, PlannerContext ctx, PersonModel* hand, ShotChoice* out) {
  const float error = hand->NextError();
  ctx.lookAhead = true;
  for (PlanSteps s = ShotPlanner::ChooseSteps(board, ctx, out); s.Step();) co_yield 0;
  if (out->found) out->degrees = std::clamp(out->degrees + error, -ctx.maxAngle, ctx.maxAngle);
}

}  // namespace

void SetCpuSliceBudget(double seconds) { g_sliceBudget = seconds > 0 ? seconds : 0; }
double CpuSliceBudget() { return g_sliceBudget; }

void VersusCpu::StartDeciding() {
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
  choice_ = ShotChoice{};
  work_ = strength.lookAhead ? LookAheadSteps(board, ctx, hand_.get(), &choice_) : hand_->ChooseSteps(board, ctx, &choice_);
  decided_ = false;
  turns_.clear();
  fireAt_ = Time::time() + strength.thinkSeconds;
}

bool VersusCpu::Think(bool all) {
  if (all || g_sliceBudget <= 0) {
    work_.Finish();
  } else {
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(g_sliceBudget);
    while (work_.Step())
      if (std::chrono::steady_clock::now() - start >= budget) return false;
  }
  target_ = choice_.found ? choice_.degrees : 0.0f;
  swap_ = choice_.found && choice_.swap;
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
    work_ = {};
    round_ = m->round;
    if (!m->Playing()) return;
  }
  if (!board || !launcher || board->IsGameOver() || board->IsGamePaused()) return;
  // It looks at the board once the last shot's falls and incoming bubbles have settled (and
  // then nothing changes on it until it shoots).
  if (!board->CanShootBubble() || s.resolving) {
    thinking_ = false;
    work_ = {};
    return;
  }
  if (!thinking_) {
    StartDeciding();
    thinking_ = true;
  }
  // Time is up: what is left of the choice is made now.
  if (!decided_) decided_ = Think(Time::time() >= fireAt_);
  // The launcher turns towards the shot while it thinks, as a hand would; the frames the choice
  // took catch up once it is made, so it stands as if the choice had been made at once.
  turns_.push_back(Time::deltaTime());
  if (!decided_) return;
  Transform& t = launcher->transform();
  for (float dt : turns_) {
    // In whole degrees: the turned barrel's pictures are kept and drawn again, not made anew.
    const float step = turnSpeed * dt;
    const float now = t.rotation();
    const float next = std::fabs(target_ - now) <= step ? target_ : now + (target_ > now ? step : -step);
    t.SetRotation(std::round(next));
  }
  turns_.clear();
  if (Time::time() < fireAt_) return;
  thinking_ = false;
  if (swap_) board->SwapLauncherBubbles();
  launcher->FireAt(target_);
}

}  // namespace bubble
