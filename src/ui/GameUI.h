#pragma once
// The in-game HUD: the score and the slots of the pause, win and game-over panels. It listens
// to its board: the score's text follows the board's score, and the panel in the win or
// game-over slot shows when the board says the end of its game has played out. The mode puts
// its win and game-over panels into the slots at the end of a game.
#include <cstdint>
#include <functional>
#include <string>

#include "levels/ReadyHold.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"
#include "platform/ui/Graphic.h"

namespace bubble {

class BubbleShooterBase;
class PauseUI;
class GameWinUI;
class GameOverUI;

class GameUI : public ReadyHold {
 public:
  eng::Ref<BubbleShooterBase> bubbleShooterBase;  // set with the scene
  eng::Ref<eng::UIText> scoreTxt;                 // set with the scene
  eng::Ref<PauseUI> pauseUI;                      // set with the scene
  eng::Ref<GameWinUI> gameWinUI;                  // empty until the mode hands one over
  eng::Ref<GameOverUI> gameOverUI;                // empty until the mode hands one over

  void SetScoreTxt(const std::string& txt);
  void SetGameWinUI(GameWinUI* ui);
  void SetGameOverUI(GameOverUI* ui);
  void SetPauseUI(std::function<void()> restartBtnAction);
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  // An empty slot shows nothing.
  void ShowGameWinUI();
  void ShowGameOverUI();
  // A win or game-over panel is up: the game has ended and the panel owns the screen.
  bool EndPanelShown() const;
  void PauseBtn_OnClick();
  // Desktop and Android back-button convention: Escape pauses a running game and resumes a
  // paused one, like the pause and resume buttons. A window or page going out of sight
  // pauses too.
  void Update() override;
  // The ready effect: the board stands still until it has shown, and stays paused if the
  // player opened the pause panel meanwhile (the panel's resume starts it).
  void HoldForReady() override;

 private:
  void ShowPause();
  eng::Task ReadyHoldCo();
  void OnScoreChanged(int32_t score);
  void OnEndPanelDue(bool won);
  // The board the handlers are on; removing must reach the board that was subscribed to.
  eng::Ref<BubbleShooterBase> subscribedTo;
  bool holdingForReady_ = false;
};

}  // namespace bubble
