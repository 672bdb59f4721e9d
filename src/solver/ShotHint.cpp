#include "solver/ShotHint.h"

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "content/LauncherTemplates.h"

namespace bubble {

ShotChoice ShotHint::Ask(BubbleShooterBase& board, int32_t missesBeforeShift) {
  if (!board.playerBubble || !board.CanShootBubble()) return {};
  PlannerContext ctx;
  ctx.launcher = board.playerBubble->transform().position();
  // A degree inside the launcher's reach, as the solver plays, so the hint is always an aim
  // the player's finger can hold.
  ctx.maxAngle = launcherscene::kMaxRotation - 1.0f;
  ctx.missesBeforeShift = missesBeforeShift;
  ctx.lookAhead = true;  // the next bubble is on show
  ctx.allowSwap = false;
  return ShotPlanner::Choose(board, ctx);
}

}  // namespace bubble
