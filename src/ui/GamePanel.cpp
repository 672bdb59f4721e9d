/*
 * Passes the shared work of the end panels to the panel helpers, handing them this object's root,
 * animator and clips. Show plays the clip that brings the window in, Hide plays the one that takes
 * it out, and HideAnim_OnEnded then switches the root off.
 */
#include "ui/GamePanel.h"

#include "levels/LevelLoader.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "services/PanelPattern.h"

namespace bubble {

using namespace eng;

void GamePanel::Start() { panel::Start(*this, ui, anim); }

bool GamePanel::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

void GamePanel::Show() {
  if (!anim) anim = GetComponent<Animator>();  // shown before its first frame
  panel::Show(ui, anim.get(), showClip);
}

void GamePanel::Hide() { panel::Hide(anim.get(), hideClip); }
void GamePanel::HideAnim_OnEnded() { panel::Deactivate(ui); }

// Without a level catalogue the click still sounds, but only an error is logged.
void GamePanel::HomeBtn_OnClick() {
  PlayButtonClick();
  if (LevelLoader* l = LevelLoader::Instance())
    l->GoToMainMenu();
  else
    Log::Error("There is no level catalogue to go to the main menu with.");
}

void GamePanel::PlaySwooshSound() { PlayPanelSwoosh(); }

void GameWinUI::SetRestartBtnAction(Action action) { panel::SetOnlyAction(restartBtn.get(), std::move(action)); }
void GameOverUI::SetRetryBtnAction(Action action) { panel::SetOnlyAction(retryBtn.get(), std::move(action)); }

}  // namespace bubble
