#include "solver/ShotHint.h"

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"

namespace bubble {

ShotChoice ShotHint::Ask(BubbleShooterBase& board, int32_t missesBeforeShift) {
  if (!board.playerBubble || !board.CanShootBubble()) return {};
  PlannerContext ctx;
  ctx.launcher = board.playerBubble->transform().position();
  // The planner's reach (PlannerContext::maxAngle) is a degree inside the launcher's, as the
  // solver plays, so the hint is always an aim the player's finger can hold.
  ctx.missesBeforeShift = missesBeforeShift;
  ctx.lookAhead = true;  // the next bubble is on show
  ctx.allowSwap = false;
  return ShotPlanner::Choose(board, ctx);
}

}  // namespace bubble
