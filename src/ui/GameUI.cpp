#include "ui/GameUI.h"

#include "board/BubbleShooterBase.h"
#include "ui/GameOverUI.h"
#include "ui/GameWinUI.h"
#include "ui/PanelPattern.h"
#include "ui/PauseUI.h"

namespace bubble {

using namespace eng;

void GameUI::SetScoreTxt(const std::string& txt) {
  if (scoreTxt) scoreTxt->text = txt;
}

void GameUI::SetGameWinUI(GameWinUI* ui) { gameWinUI = ui; }
void GameUI::SetGameOverUI(GameOverUI* ui) { gameOverUI = ui; }

void GameUI::SetPauseUI(std::function<void()> restartBtnAction) {
  if (pauseUI) pauseUI->SetRestartBtnAction(std::move(restartBtnAction));
}

void GameUI::ShowGameWinUI() {
  if (gameWinUI) gameWinUI->ShowGameWinUI();
}

void GameUI::ShowGameOverUI() {
  if (gameOverUI) gameOverUI->ShowGameOverUI();
}

void GameUI::PauseBtn_OnClick() {
  panel::PlayBtnSound();
  PauseUI* pause = pauseUI.get();
  if (!pause) return;
  Ref<BubbleShooterBase> board = bubbleShooterBase;
  pause->ShowPauseUI(
      [board] {
        if (board) board->PauseGame(true);
      },
      [board] {
        if (board) board->ResumeGame(true);
      });
}

}  // namespace bubble
