// The board's side of the HUD: the modes' panels go into the HUD's slots, and the board
// asks the HUD to show them at the end of a game.
#include "board/BubbleShooterBase.h"
#include "ui/GameUI.h"

namespace bubble {

void BubbleShooterBase::SetGameWinUI(GameWinUI* ui) {
  if (GameUI* hud = gameUI.get()) hud->SetGameWinUI(ui);
}

void BubbleShooterBase::SetGameOverUI(GameOverUI* ui) {
  if (GameUI* hud = gameUI.get()) hud->SetGameOverUI(ui);
}

void BubbleShooterBase::SetPauseUI(std::function<void()> restartBtnAction) {
  if (GameUI* hud = gameUI.get()) hud->SetPauseUI(std::move(restartBtnAction));
}

void BubbleShooterBase::ShowWinPanel() {
  if (GameUI* hud = gameUI.get()) hud->ShowGameWinUI();
}

void BubbleShooterBase::ShowGameOverPanel() {
  if (GameUI* hud = gameUI.get()) hud->ShowGameOverUI();
}

}  // namespace bubble
