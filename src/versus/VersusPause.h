#pragma once
// The versus match's pause, as in puzzle mode: Back (Escape, the phone's back, a pad's Start
// or B) or the window or page going out of sight opens the pause panel, and both boards, their
// flights and falls, the rounds' clock and the computer's thinking stand still (game time
// stops) until RESUME has played the panel out. RESTART plays the match again from its first
// round, HOME leaves for the menu. Once the match is decided the result panel has the screen
// and Back leaves for the menu.
#include "platform/core/GameObject.h"
#include "platform/ui/UIRect.h"
#include "ui/PauseUI.h"
#include "versus/VersusLayout.h"
#include "versus/VersusMatch.h"

namespace bubble {

class VersusPause : public eng::Component {
 public:
  eng::Ref<VersusMatch> match;
  eng::Ref<PauseUI> pauseUI;
  // The pause button: at the top right as in puzzle mode in a landscape layout; at the bottom
  // right in a portrait one, where the other board's miniature has the top right.
  eng::Ref<eng::UIRect> pauseButton;
  eng::Ref<VersusLayout> layout;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void PauseBtn_OnClick();

 private:
  void ShowPause();
};

}  // namespace bubble
