#pragma once
// The computer opponent of a versus match: each time its launcher is ready it picks a shot
// with the shot planner, as the person model does (the ready bubble alone, a bank only when
// nothing straight matches), thinks for a while with the launcher turning towards it, and
// fires off by its aim error through the launcher, as a player's release would. A strength
// may also look one bubble ahead (the planner's full search, four times the work); none does
// now: HARD is strong enough on its hand and its speed.
#include <cstdint>
#include <memory>

#include "platform/core/GameObject.h"
#include "solver/PersonModel.h"
#include "versus/VersusMatch.h"

namespace bubble {

struct CpuStrength {
  float aimError;      // degrees, one standard deviation
  float thinkSeconds;  // from the launcher being ready to the shot
  bool lookAhead;      // plans with the next bubble too, and swaps when that does better
};

// EASY, NORMAL and HARD; a person's seat has none (the table's NORMAL).
CpuStrength StrengthOf(VersusSeat seat);

class VersusCpu : public eng::Component {
 public:
  eng::Ref<VersusMatch> match;
  int32_t side = 0;
  float turnSpeed = 200;  // degrees a second while it thinks

  void Start() override;
  void Update() override;

 private:
  bool Decide();
  std::unique_ptr<PersonModel> hand_;
  bool thinking_ = false;
  double fireAt_ = 0;
  float target_ = 0;
  bool swap_ = false;
  int32_t round_ = -1;
};

}  // namespace bubble
