#include "launcher/HintButton.h"

#include <cmath>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "launcher/AimController.h"
#include "launcher/LandingPreview.h"
#include "launcher/PlayerController.h"
#include "modes/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "services/AudioManager.h"
#include "solver/ShotHint.h"

namespace bubble {

using namespace eng;

namespace {
// The player's finger or the mouse turns the launcher by more than this: they aim elsewhere.
constexpr float kAimedElsewhereDegrees = 0.5f;
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void HintButton::Start() {
  if (Button* b = button.get()) {
    Ref<HintButton> self(this);
    b->onClick.AddListener([self] {
      if (HintButton* h = self.get()) h->HintBtn_OnClick();
    });
  }
}

void HintButton::HintBtn_OnClick() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  AudioManager* am = AudioManager::Instance();
  // Spent, or asked while a shot is on its way: nothing to show now.
  if (used || !board || !board->CanShootBubble() || board->IsGamePaused() || board->IsGameOver()) {
    if (am) am->PlayErrorSound();
    return;
  }
  PlayButtonClick();
  LevelManager* lm = rules.get();
  const ShotChoice choice = ShotHint::Ask(*board, lm ? lm->MissesBeforeShift() : 0);
  if (!choice.found) {
    Log::Error("HintButton: the planner found no shot on this board.");
    return;
  }
  used = true;
  if (lm) lm->hintTaken = true;
  if (Button* b = button.get()) b->interactable = false;
  degrees = choice.degrees;
  readyType = ReadyType(*board);
  movesAtHint = board->TotalMovesCount();
  phase = 0;
  showing = true;
  Draw();
}

void HintButton::Draw() {
  PlayerController* pc = launcher.get();
  BubbleShooterBase* board = bubbleShooterBase.get();
  AimController* aim = pc ? pc->aimController.get() : nullptr;
  if (!pc || !board || !aim) return;
  // The launcher turns to the hint, so that the player sees where it points; the guide is drawn
  // for the hint's angle itself.
  pc->transform().SetRotation(degrees);
  aim->ShowAimAt(*board, degrees, board->ReadyBubbleSprite());
  if (LandingPreview* preview = aim->landingPreview.get()) preview->Show(*board, board->ReadyBubbleSprite());
}

int32_t HintButton::ReadyType(const BubbleShooterBase& board) {
  const Bubble* b = board.playerBubble.get();
  return b ? b->BubbleType() : -1;
}

void HintButton::End() {
  showing = false;
  Pulse(1);
}

void HintButton::Pulse(float alpha) {
  PlayerController* pc = launcher.get();
  AimController* aim = pc ? pc->aimController.get() : nullptr;
  if (!aim) return;
  for (const Ref<GameObject>& dot : aim->aimSegments)
    if (GameObject* d = dot.get())
      if (auto* r = d->GetComponent<SpriteRenderer>()) r->color.a = alpha;
}

void HintButton::Update() {
  if (!showing) return;
  BubbleShooterBase* board = bubbleShooterBase.get();
  PlayerController* pc = launcher.get();
  // Fired (the shot counts a move), aimed elsewhere, or the game is over: the hint has done.
  if (!board || !pc || board->TotalMovesCount() != movesAtHint || board->IsGameOver() ||
      std::fabs(pc->transform().rotation() - degrees) > kAimedElsewhereDegrees) {
    End();
    return;
  }
  // Swapped: the shot shown was for the other colour, and the hint follows the bubble that will
  // now be fired (the same hint, asked again).
  if (const int32_t ready = ReadyType(*board); ready >= 0 && ready != readyType && board->CanShootBubble()) {
    LevelManager* lm = rules.get();
    const ShotChoice choice = ShotHint::Ask(*board, lm ? lm->MissesBeforeShift() : 0);
    if (!choice.found) {
      End();
      return;
    }
    readyType = ready;
    degrees = choice.degrees;
    Draw();
  }
  AimController* aim = pc->aimController.get();
  // The launcher clears the guide while the board is paused: it comes back with the game.
  if (aim && aim->aimSegments.empty() && !board->IsGamePaused()) Draw();
  phase = std::fmod(phase + Time::unscaledDeltaTime() / pulseSeconds, 1.0f);
  Pulse(0.55f + 0.45f * std::cos(kTwoPi * phase));
}

}  // namespace bubble
