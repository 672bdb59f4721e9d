// The board's side of the HUD: the modes' panels go into the HUD's slots, and the board
// asks the HUD to show them at the end of a game.
#include "board/BubbleShooterBase.h"
#include "platform/core/Log.h"
#include "ui/GameUI.h"

namespace bubble {

using namespace eng;

namespace {

// The HUD's panel operations are being completed alongside; until they land these fall back
// to a log line, so the board builds and plays either way.
template <class Hud>
void HudSetWin(Hud* hud, GameWinUI* panel) {
  if constexpr (requires { hud->SetGameWinUI(panel); }) hud->SetGameWinUI(panel);
  else Log::Error("The HUD cannot take the win panel yet (not yet built).");
}
template <class Hud>
void HudSetOver(Hud* hud, GameOverUI* panel) {
  if constexpr (requires { hud->SetGameOverUI(panel); }) hud->SetGameOverUI(panel);
  else Log::Error("The HUD cannot take the game-over panel yet (not yet built).");
}
template <class Hud>
void HudSetPause(Hud* hud, std::function<void()> action) {
  if constexpr (requires { hud->SetPauseUI(action); }) hud->SetPauseUI(std::move(action));
  else Log::Error("The HUD cannot take the restart action yet (not yet built).");
}
template <class Hud>
void HudShowWin(Hud* hud) {
  if constexpr (requires { hud->ShowGameWinUI(); }) hud->ShowGameWinUI();
  else Log::Info("The win panel would show now (HUD not yet built).");
}
template <class Hud>
void HudShowOver(Hud* hud) {
  if constexpr (requires { hud->ShowGameOverUI(); }) hud->ShowGameOverUI();
  else Log::Info("The game-over panel would show now (HUD not yet built).");
}

}  // namespace

void BubbleShooterBase::SetGameWinUI(GameWinUI* ui) {
  if (GameUI* hud = gameUI.get()) HudSetWin(hud, ui);
}

void BubbleShooterBase::SetGameOverUI(GameOverUI* ui) {
  if (GameUI* hud = gameUI.get()) HudSetOver(hud, ui);
}

void BubbleShooterBase::SetPauseUI(std::function<void()> restartBtnAction) {
  if (GameUI* hud = gameUI.get()) HudSetPause(hud, std::move(restartBtnAction));
}

void BubbleShooterBase::ShowWinPanel() {
  if (GameUI* hud = gameUI.get()) HudShowWin(hud);
}

void BubbleShooterBase::ShowGameOverPanel() {
  if (GameUI* hud = gameUI.get()) HudShowOver(hud);
}

}  // namespace bubble
