#pragma once
// A player for scripts and demos: each time the launcher is ready it lets the solver's shot
// planner pick a shot (straight or off a wall, judged one shot ahead) and fires it through
// the real input path, like a finger would. The script command "autoplay N" starts it for
// N shots.
#include <cstdint>

#include "platform/core/Backend.h"
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;

class AutoPlayer : public eng::Component {
 public:
  int32_t shotsLeft = 0;
  int32_t framesBetweenShots = 12;  // a human beat between the reload and the next shot
  eng::Backend* backend = nullptr;

  void Update() override;
  // The launcher angle (degrees, 0 up, positive left) of the best shot, or false when the
  // board offers none. What the planner tries on the board is undone before it returns.
  static bool ChooseShot(BubbleShooterBase& board, eng::Vec2 launcher, float maxAngle, float& degrees);

 private:
  int32_t readyFrames_ = 0;
};

void RegisterAutoPlayScriptCommand(eng::Backend& backend);

}  // namespace bubble
