/*
 * Runs the win panel through the shared panel steps. Hiding only starts the hide clip; the root
 * goes dark when that clip's end event arrives through OnMessage and is passed on to
 * HideAnim_OnEnded.
 */
#include "ui/GameWinUI.h"

#include "ui/PanelPattern.h"

namespace bubble {

using namespace eng;

void GameWinUI::Start() { panel::Start(*this, ui, anim); }

bool GameWinUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

void GameWinUI::ShowGameWinUI() {
  if (!anim) anim = GetComponent<Animator>();  // shown before its first frame
  panel::Show(ui, anim.get(), showClip);
}

void GameWinUI::HideGameOverUI() { panel::Hide(anim.get(), hideClip); }
void GameWinUI::HideAnim_OnEnded() { panel::Deactivate(ui); }
void GameWinUI::SetRestartBtnAction(Action action) { panel::SetOnlyAction(restartBtn.get(), std::move(action)); }

void GameWinUI::HomeBtn_OnClick() {
  // The sound is asked for first, before the move to the main menu begins.
  panel::PlayBtnSound();
  panel::GoToMainMenu();
}

void GameWinUI::PlaySwooshSound() { panel::PlaySwooshSound(); }

}  // namespace bubble
