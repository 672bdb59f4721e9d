// The two launcher bubbles between shots: which colour the guide shows while the board is
// busy, swapping the ready bubble with the next one, and the wall bounce's sound and flash.
#include <algorithm>

#include "board/BubbleShooterBase.h"
#include "platform/anim/Animation.h"
#include "platform/core/Engine.h"

namespace bubble {

using namespace eng;

namespace {
constexpr float kSwapSeconds = 0.14f;
}  // namespace

SpritePtr BubbleShooterBase::ReadyBubbleSprite() const {
  // After a shot has landed the launcher bubble is empty until the reload moves the next one
  // up; in flight it is the shot. Either way the next bubble is the one that will be ready.
  const Bubble* pb = playerBubble.get();
  const Bubble* b = pb && pb->BubbleType() >= 0 && !pb->IsMoving ? pb : nextBubble.get();
  if (!b || b->BubbleType() < 0 || static_cast<size_t>(b->BubbleType()) >= bubbleSprites.size()) return nullptr;
  return bubbleSprites[static_cast<size_t>(b->BubbleType())];
}

bool BubbleShooterBase::HasShotsToCome() const {
  // A won board (emptied) and a lost one take no more shots; neither does one being edited.
  return !isGameOver && !editMode && !GetRemainingColors().empty();
}

bool BubbleShooterBase::SwapLauncherBubbles() {
  Bubble* pb = playerBubble.get();
  Bubble* nb = nextBubble.get();
  // Only a launcher standing ready swaps: in flight the ready bubble is the shot, and while
  // the board reloads the next bubble is on its way up.
  if (!pb || !nb || !canShootBubble || isGameOver || isGamePaused || editMode || pb->IsMoving) return false;
  if (pb->BubbleType() < 0 || nb->BubbleType() < 0) return false;
  const int32_t ready = pb->BubbleType();
  SetBubbleType(pb, nb->BubbleType());
  SetBubbleType(nb, ready);
  if (swapTask) StopTask(swapTask);
  swapTask = StartTask(SwapAnimCo());
  return true;
}

Task BubbleShooterBase::SwapAnimCo() {
  // Each bubble crosses to its new place from the other's: the colours have swapped already,
  // so this is only the look of it. A shot fired meanwhile ends it (SettleSwap).
  if (!playerBubbleSpawnPoint || !nextBubbleSpawnPoint) co_return;
  const Vec2 readyAt = playerBubbleSpawnPoint->transform().position();
  const Vec2 nextAt = nextBubbleSpawnPoint->transform().position();
  for (float t = 0;; t += Time::deltaTime()) {
    const float u = std::min(1.0f, t / kSwapSeconds);
    const float e = u * u * (3 - 2 * u);
    if (Bubble* pb = playerBubble.get()) pb->transform().SetPosition(nextAt + (readyAt - nextAt) * e);
    if (Bubble* nb = nextBubble.get()) nb->transform().SetPosition(readyAt + (nextAt - readyAt) * e);
    if (u >= 1) break;
    co_await WaitForEndOfFrame{};
  }
  swapTask = 0;
}

void BubbleShooterBase::SettleSwap() {
  if (!swapTask) return;
  StopTask(swapTask);
  swapTask = 0;
  if (Bubble* pb = playerBubble.get(); pb && playerBubbleSpawnPoint)
    pb->transform().SetPosition(playerBubbleSpawnPoint->transform().position());
  if (Bubble* nb = nextBubble.get(); nb && nextBubbleSpawnPoint)
    nb->transform().SetPosition(nextBubbleSpawnPoint->transform().position());
}

void BubbleShooterBase::OnShotBounced(Vec2 at) {
  // Called once per wall contact of a shot: one tock and one flash each.
  PlayBoardSound(bounceSound, bounceVolume);
  GameObject* flash = bounceFlash.get();
  if (!flash) return;
  flash->transform().SetPosition(at);
  flash->SetActive(true);
  if (auto* anim = flash->GetComponent<Animation>()) {
    anim->Stop();
    anim->Play();
  }
}

}  // namespace bubble
