#include "versus/VersusPause.h"

#include "board/BubbleShooterBase.h"
#include "levels/LevelLoader.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "services/AudioManager.h"

namespace bubble {

using namespace eng;

void VersusPause::Start() {
  // The same match from its first round: the scene again, with the same sides and seed.
  if (PauseUI* pause = pauseUI.get())
    pause->SetRestartBtnAction([] {
      if (LevelLoader* loader = LevelLoader::Instance()) loader->StartVersusGame();
    });
}

void VersusPause::PauseBtn_OnClick() {
  PlayButtonClick();
  ShowPause();
}

void VersusPause::ShowPause() {
  PauseUI* pause = pauseUI.get();
  if (!pause || !match) return;
  // Game time is the host's: pausing one board stops both; each board still says it is paused,
  // so that neither launcher nor the computer's hand acts under the panel. The music goes with
  // the first.
  Ref<VersusMatch> m = match;
  pause->ShowPauseUI(
      [m] {
        if (!m) return;
        for (size_t k = 0; k < 2; ++k)
          if (BubbleShooterBase* b = m->sides[k].board.get()) b->PauseGame(k == 0);
      },
      [m] {
        if (!m) return;
        for (size_t k = 0; k < 2; ++k)
          if (BubbleShooterBase* b = m->sides[k].board.get()) b->ResumeGame(k == 0);
      });
}

void VersusPause::LateUpdate() {
  UIRect* r = pauseButton.get();
  if (!r) return;
  const bool portrait = layout && !layout->Landscape();
  const Vec2 corner{1, portrait ? 1.0f : 0.0f};
  const Vec2 at{-24, portrait ? -24.0f : 10.0f};
  if (r->anchorMin == corner && r->anchoredPosition == at) return;
  r->anchorMin = r->anchorMax = r->pivot = corner;
  r->anchoredPosition = at;
}

void VersusPause::Update() {
  const bool hidden = Input::wentOutOfSight();
  if (!hidden && !Actions::BackDown()) return;
  VersusMatch* m = match.get();
  PauseUI* pause = pauseUI.get();
  if (!m || !pause) return;
  if (!hidden) Actions::ConsumeBack();
  if (m->phase == VersusMatch::Phase::MatchOver) {
    if (!hidden)
      if (LevelLoader* loader = LevelLoader::Instance()) loader->GoToMainMenu();
    return;
  }
  if (pause->IsShown()) {
    if (!hidden) pause->ResumeBtn_OnClick();
    return;
  }
  // Leaving the window pauses without the click, so the players come back to the panel.
  if (hidden) ShowPause();
  else PauseBtn_OnClick();
}

}  // namespace bubble
