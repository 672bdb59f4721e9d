#include "ui/GameUI.h"

#include "board/BubbleShooterBase.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "services/AudioManager.h"
#include "services/PanelPattern.h"
#include "ui/GamePanel.h"
#include "ui/PauseUI.h"

namespace bubble {

using namespace eng;

void GameUI::OnEnable() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || subscribedTo) return;
  board->ScoreChanged.Add(this, &GameUI::OnScoreChanged);
  board->EndPanelDue.Add(this, &GameUI::OnEndPanelDue);
  subscribedTo = board;
}

void GameUI::OnDisable() {
  if (BubbleShooterBase* board = subscribedTo.get()) {
    board->ScoreChanged.Remove(this, &GameUI::OnScoreChanged);
    board->EndPanelDue.Remove(this, &GameUI::OnEndPanelDue);
  }
  subscribedTo = {};
}

// A HUD made outside a scene's build gets its board only after it was enabled.
void GameUI::Start() { OnEnable(); }

void GameUI::OnScoreChanged(int32_t score) { SetScoreTxt(std::to_string(score)); }

void GameUI::OnEndPanelDue(bool won) {
  if (won) ShowGameWinUI();
  else ShowGameOverUI();
}

void GameUI::SetScoreTxt(const std::string& txt) {
  if (scoreTxt) scoreTxt->text = txt;
}

void GameUI::SetGameWinUI(GameWinUI* ui) { gameWinUI = ui; }
void GameUI::SetGameOverUI(GameOverUI* ui) { gameOverUI = ui; }

void GameUI::SetPauseUI(std::function<void()> restartBtnAction) {
  if (pauseUI) pauseUI->SetRestartBtnAction(std::move(restartBtnAction));
}

void GameUI::ShowGameWinUI() {
  if (gameWinUI) gameWinUI->Show();
}

void GameUI::ShowGameOverUI() {
  if (gameOverUI) gameOverUI->Show();
}

void GameUI::HoldForReady() {
  if (BubbleShooterBase* board = bubbleShooterBase.get()) board->PauseGame(false);
  holdingForReady_ = true;
  StartTask(ReadyHoldCo());
}

Task GameUI::ReadyHoldCo() {
  co_await WaitForSecondsRealtime{kBannerDelay};
  co_await WaitForSecondsRealtime{kBannerTime};
  holdingForReady_ = false;
  PauseUI* pause = pauseUI.get();
  if (BubbleShooterBase* board = bubbleShooterBase.get(); board && !(pause && pause->IsShown())) board->ResumeGame(false);
}

void GameUI::PauseBtn_OnClick() {
  PlayButtonClick();
  ShowPause();
}

void GameUI::ShowPause() {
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

namespace bubble {

void GameUI::Update() {
  // Leaving the window or the page pauses like the pause button (without its click sound),
  // so the player comes back to the pause panel, not to a game that went on.
  const bool hidden = eng::Input::wentOutOfSight();
  if (!hidden && !eng::Actions::BackDown()) return;  // Escape, or the pad's Start or B
  BubbleShooterBase* board = bubbleShooterBase.get();
  PauseUI* pause = pauseUI.get();
  if (!board || !pause || board->IsGameOver()) return;
  if (pause->IsShown()) {
    if (!hidden) pause->ResumeBtn_OnClick();
  } else if ((board->CanShootBubble() || !board->IsGamePaused() || holdingForReady_) && !EndPanelShown()) {
    // During the ready effect too: the panel keeps the board paused after it.
    if (hidden) ShowPause();
    else PauseBtn_OnClick();
  }
}

bool GameUI::EndPanelShown() const {
  return (gameWinUI && gameWinUI->IsShown()) || (gameOverUI && gameOverUI->IsShown());
}

}  // namespace bubble
