#pragma once
// The puzzle HUD's HINT button: asks the planner for the shot it would take on the board as it
// stands (ShotHint) and shows it the way the player's own aim shows, the launcher turned to the
// angle, the guide along it pulsing and the landing ghost in its cell, until the player fires
// or aims elsewhere; a swap asks again for the bubble now ready. One hint per attempt of a level; the rules hear of it and a clear after
// it earns at most two stars.
#include <cstdint>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace bubble {

class BubbleShooterBase;
class LevelManager;
class PlayerController;

class HintButton : public eng::Component {
 public:
  // Set with the scene.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<PlayerController> launcher;
  eng::Ref<LevelManager> rules;
  eng::Ref<eng::Button> button;  // HintBtn
  float pulseSeconds = 0.9f;     // one fade out and in of the guide

  void Start() override;
  void Update() override;
  void HintBtn_OnClick();

  bool Used() const { return used; }
  // The launcher angle the hint shows, while it shows.
  std::optional<float> ShownDegrees() const { return showing ? std::optional<float>(degrees) : std::nullopt; }

 private:
  void Draw();
  void End();
  void Pulse(float alpha);
  static int32_t ReadyType(const BubbleShooterBase& board);

  bool used = false;
  bool showing = false;
  float degrees = 0;
  int32_t readyType = -1;  // the colour the hint was asked for
  int32_t movesAtHint = 0;
  float phase = 0;
};

}  // namespace bubble
