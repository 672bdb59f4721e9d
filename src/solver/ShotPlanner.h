#pragma once
// Chooses a shot on a board by search: a sweep of launcher angles (which holds the one-bank
// shots off each wall) plus angles aimed straight and banked at every cell a shot can take,
// each traced with the board's own exact sweep and judged with its own matching, with a
// look one shot ahead (the next bubble is known) for the most promising few.
//
// It plays on whatever board it is given, the live one included: what it tries is undone
// before it returns, and it raises no event and starts no task.
#include <cstdint>
#include <vector>

#include "board/Index2D.h"
#include "platform/core/Math.h"
#include "solver/PlanSteps.h"

namespace bubble {

class BubbleShooterBase;

struct PlannerContext {
  eng::Vec2 launcher;        // where the shot starts
  float maxAngle = 69.0f;    // degrees either side of straight up
  // Misses left before the board comes down (1: the next miss brings it down); 0 or less
  // when the rules say nothing.
  int32_t missesBeforeShift = 0;
  bool lookAhead = true;
  // The most wall bounces a shot may take; -1 any (the person model first looks at straight
  // shots alone).
  int32_t maxBounces = -1;
  // The launcher's two bubbles may be swapped before the shot: both orders are judged and
  // the swap is taken only when it does better. `swapped` judges the swapped order alone.
  bool allowSwap = false;
  bool swapped = false;
};

struct ShotChoice {
  bool found = false;
  float degrees = 0;  // launcher angle: 0 up, positive to the left
  Index2D cell;       // the cell the shot takes; -1, -1 when it is lost in a full column
  int32_t bounces = 0;
  int32_t burst = 0;    // bubbles of the group that bursts (0: no burst)
  int32_t dropped = 0;  // bubbles that fall with it
  float value = 0;
  bool swap = false;  // swap the ready and the next bubble, then shoot
};

class ShotPlanner {
 public:
  static ShotChoice Choose(BubbleShooterBase& board, const PlannerContext& context);
  // The same choice made a step at a time, into *out once the steps are done (see PlanSteps).
  // The board must not change between the steps; it and *out must outlive them.
  static PlanSteps ChooseSteps(BubbleShooterBase* board, PlannerContext context, ShotChoice* out);
};

}  // namespace bubble
