#pragma once
// A player for scripts and demos: each time the launcher is ready it lets the solver's shot
// planner pick a shot (straight or off a wall, judged one shot ahead) and fires it through
// the real input path, like a finger would. The script command "autoplay N [solver|person
// [DEG]]" starts it for N shots; as a person (see PersonModel) it aims with the person's
// limits and hand, seeded from the run's seed.
#include <cstdint>
#include <memory>

#include "platform/input/InputQueue.h"
#include "platform/core/GameObject.h"
#include "solver/PersonModel.h"

namespace bubble {

class BubbleShooterBase;

class AutoPlayer : public eng::Component {
 public:
  int32_t shotsLeft = 0;
  int32_t framesBetweenShots = 12;  // a human beat between the reload and the next shot
  eng::InputQueue* input = nullptr;  // where its taps go
  std::unique_ptr<PersonModel> person;  // none: the solver plays

  void Update() override;
  // The launcher angle (degrees, 0 up, positive left) of the best shot, or false when the
  // board offers none. What the planner tries on the board is undone before it returns.
  static bool ChooseShot(BubbleShooterBase& board, eng::Vec2 launcher, float maxAngle, float& degrees);

 private:
  int32_t readyFrames_ = 0;
};

// The player and the seed of the person's hand when the command names no player
// (--player, --aim-error and --seed of the run).
void RegisterAutoPlayScriptCommand(eng::InputQueue& input, PlayerModel player = {}, uint64_t seed = 1);

}  // namespace bubble
