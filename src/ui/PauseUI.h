#pragma once
// The pause panel. Its animator runs in real time: the panel comes and goes while game time
// stands still, and the game resumes only once the hide clip has ended.
#include "ui/GamePanel.h"

namespace bubble {

class PauseUI : public GamePanel {
 public:
  eng::Ref<eng::Button> restartBtn;  // set with the scene
  Action resumeAction;               // set each time the panel opens

  void ShowPauseUI(Action pauseAction, Action resumeAction);
  void HideAnim_OnEnded() override;
  // The restart button plays its sound, resumes the game, then runs `action`.
  void SetRestartBtnAction(Action action);
  void ResumeBtn_OnClick();
  // Home resumes the game too: the main menu runs on game time.
  void HomeBtn_OnClick() override;
};

}  // namespace bubble
