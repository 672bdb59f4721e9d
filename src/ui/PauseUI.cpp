/*
 * Ties the pause panel to the game's pause: opening runs the pause action and stores the resume
 * one, which the end of hiding, restart and home each call.
 */
#include "ui/PauseUI.h"

#include "services/AudioManager.h"
#include "services/PanelPattern.h"

namespace bubble {

using namespace eng;

void PauseUI::ShowPauseUI(Action pauseAction, Action resume) {
  Show();
  if (pauseAction) pauseAction();
  resumeAction = std::move(resume);
}

void PauseUI::HideAnim_OnEnded() {
  GamePanel::HideAnim_OnEnded();
  if (resumeAction) resumeAction();
}

void PauseUI::SetRestartBtnAction(Action action) {
  Ref<PauseUI> self(this);
  panel::SetOnlyAction(restartBtn.get(), [self, action] {
    PlayButtonClick();
    // Resuming comes first, so the restart action does not start from a paused game.
    if (self && self->resumeAction) self->resumeAction();
    if (action) action();
  });
}

void PauseUI::ResumeBtn_OnClick() {
  PlayButtonClick();
  Hide();
}

void PauseUI::HomeBtn_OnClick() {
  GamePanel::HomeBtn_OnClick();
  if (resumeAction) resumeAction();
}

}  // namespace bubble
