/*
 * Passes the panel's object, animator and clips to the shared panel helpers, which do the work.
 * Hiding takes two steps: HideGameOverUI hands over the clip, and HideAnim_OnEnded deactivates the
 * object.
 */
#include "ui/GameOverUI.h"

#include "ui/PanelPattern.h"

namespace bubble {

using namespace eng;

void GameOverUI::Start() { panel::Start(*this, ui, anim); }

bool GameOverUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

void GameOverUI::ShowGameOverUI() {
  // Start normally fills anim, but showing must not depend on it having run.
  if (!anim) anim = GetComponent<Animator>();  // shown before its first frame
  panel::Show(ui, anim.get(), showClip);
}

void GameOverUI::HideGameOverUI() { panel::Hide(anim.get(), hideClip); }
void GameOverUI::HideAnim_OnEnded() { panel::Deactivate(ui); }
void GameOverUI::SetRetryBtnAction(Action action) { panel::SetOnlyAction(retryBtn.get(), std::move(action)); }

void GameOverUI::HomeBtn_OnClick() {
  panel::PlayBtnSound();
  panel::GoToMainMenu();
}

void GameOverUI::PlaySwooshSound() { panel::PlaySwooshSound(); }

}  // namespace bubble
