#pragma once
// The computer opponent of a versus match: each time its launcher is ready it picks a shot
// with the shot planner, as the person model does (the ready bubble alone, a bank only when
// nothing straight matches), thinks for a while with the launcher turning towards it, and
// fires off by its aim error through the launcher, as a player's release would. A strength
// may also look one bubble ahead (the planner's full search, four times the work); none does
// now: HARD is strong enough on its hand and its speed.
//
// The choice is worked out a slice of each frame at most (SetCpuSliceBudget): a frame of a slow
// browser stays short while the computer thinks. Its thinking time is far longer than the work,
// and whatever is left when the time is up is done then, so the shots are the same however the
// work was sliced; the launcher starts turning a frame or two later and catches up.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "solver/PersonModel.h"
#include "solver/PlanSteps.h"
#include "versus/VersusMatch.h"

namespace bubble {

struct CpuStrength {
  float aimError;      // degrees, one standard deviation
  float thinkSeconds;  // from the launcher being ready to the shot
  bool lookAhead;      // plans with the next bubble too, and swaps when that does better
};

// EASY, NORMAL and HARD; a person's seat has none (the table's NORMAL).
CpuStrength StrengthOf(VersusSeat seat);

// How much of a frame the computer's choice may take, in seconds; 0: the whole choice in the
// frame it starts (the desktop's default: it takes a fraction of a millisecond there). The
// browser's default is kBrowserCpuSlice.
constexpr double kBrowserCpuSlice = 0.004;
void SetCpuSliceBudget(double seconds);
double CpuSliceBudget();

class VersusCpu : public eng::Component {
 public:
  eng::Ref<VersusMatch> match;
  int32_t side = 0;
  float turnSpeed = 200;  // degrees a second while it thinks

  void Start() override;
  void Update() override;
  // Working out its choice this frame (or, with a slice budget, over the coming ones).
  bool Working() const { return thinking_ && !decided_; }

 private:
  void StartDeciding();
  // Works on the choice for this frame's slice (all of it with `all`); true once it is made.
  bool Think(bool all);
  std::unique_ptr<PersonModel> hand_;
  ShotChoice choice_;
  PlanSteps work_;  // after the hand and the choice it works with: it goes first
  std::vector<float> turns_;  // the frames' game time the launcher has yet to turn through
  bool thinking_ = false;
  bool decided_ = false;
  double fireAt_ = 0;
  float target_ = 0;
  bool swap_ = false;
  int32_t round_ = -1;
};

}  // namespace bubble
