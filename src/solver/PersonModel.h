#pragma once
// A player who aims like a person rather than like the solver: it picks its target as the
// shot planner does but sees only the bubble ready to fire (no look-ahead), banks off a wall
// only when no straight shot makes a match, and its hand is not exact: the angle it fires at
// is the chosen one plus a Gaussian error of a set spread. The error comes from its own
// seeded sequence, apart from the game's random numbers, so a game repeats exactly.
#include <cstdint>
#include <string>

#include "solver/ShotPlanner.h"

namespace bubble {

// Which player a rating or a scripted autoplay uses.
struct PlayerModel {
  enum class Kind { Solver, Person };
  static constexpr float kDefaultAimError = 2.5f;  // degrees
  Kind kind = Kind::Solver;
  float aimError = kDefaultAimError;  // the person's spread, in degrees (one standard deviation)

  // "solver" or "person (aim error 2.5 degrees)": how ratings name the player they used.
  std::string Describe() const;
  // Reads "solver" or "person"; false for anything else.
  static bool ParseKind(const std::string& text, Kind& out);
};

class PersonModel {
 public:
  PersonModel(uint64_t seed, float aimErrorDegrees);

  // The shot this person takes: what the planner would choose under the person's limits, the
  // angle already off by this shot's aim error (within the launcher's range). With the swap
  // allowed it swaps when the ready bubble makes no match and the next one would.
  ShotChoice Choose(BubbleShooterBase& board, PlannerContext context);
  // The same choice made a step at a time (see PlanSteps), into *out once the steps are done;
  // the aim error is drawn at the first step. The board must not change between the steps;
  // it, this person and *out must outlive them.
  PlanSteps ChooseSteps(BubbleShooterBase* board, PlannerContext context, ShotChoice* out);
  // One draw of the aim error in degrees (mean 0, the set spread).
  float NextError();

 private:
  uint64_t NextBits();

  uint64_t state_;
  float sigma_;
  bool haveSpare_ = false;
  float spare_ = 0;
};

}  // namespace bubble
