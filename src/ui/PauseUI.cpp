/*
 * Shows the pause panel and keeps the action that resumes the game until it is needed. Resume runs
 * it after the hide clip has ended; restart and home run it directly, because they play no hide
 * clip.
 */
#include "ui/PauseUI.h"

#include "ui/PanelPattern.h"

namespace bubble {

using namespace eng;

void PauseUI::Start() { panel::Start(*this, ui, anim); }

bool PauseUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

void PauseUI::ShowPauseUI(Action pauseAction, Action resume) {
  if (!anim) anim = GetComponent<Animator>();  // opened before its first frame
  panel::Show(ui, anim.get(), showClip);
  if (pauseAction) pauseAction();
  resumeAction = std::move(resume);
}

void PauseUI::HidePauseUI() { panel::Hide(anim.get(), hideClip); }

void PauseUI::HideAnim_OnEnded() {
  panel::Deactivate(ui);
  if (resumeAction) resumeAction();
}

void PauseUI::SetRestartBtnAction(Action action) {
  // The handler can outlive this call, so it checks the panel through a reference before using it.
  Ref<PauseUI> self(this);
  panel::SetOnlyAction(restartBtn.get(), [self, action] {
    panel::PlayBtnSound();
    // Resuming comes first, so the restart action does not begin in a paused game.
    if (self && self->resumeAction) self->resumeAction();
    if (action) action();
  });
}

void PauseUI::ResumeBtn_OnClick() {
  panel::PlayBtnSound();
  HidePauseUI();
}

void PauseUI::HomeBtn_OnClick() {
  panel::PlayBtnSound();
  panel::GoToMainMenu();
  if (resumeAction) resumeAction();
}

void PauseUI::PlaySwooshSound() { panel::PlaySwooshSound(); }

}  // namespace bubble
