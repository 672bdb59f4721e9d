// The launcher's shot between aiming and the board: firing at once when the launcher is
// ready, keeping a shot released while the board is busy, and swapping the two bubbles.
#include <cmath>

#include "board/BoardMath.h"
#include "board/BubbleShooterBase.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "platform/render/Camera.h"

namespace bubble {

using namespace eng;

void PlayerController::FireOrKeep() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board) return;
  if (board->CanShootBubble()) {
    Fire();
    return;
  }
  // One kept shot at most: a later release replaces it with its own aim.
  hasKeptShot = true;
  keptRotation = transform().rotation();
  canShoot = false;
}

void PlayerController::FireAt(float degrees) {
  transform().SetRotation(BoardMath::ClampAngle(degrees, -maxPlayerRotation, maxPlayerRotation));
  FireOrKeep();
}

bool PlayerController::FireKeptShot() {
  if (!hasKeptShot) return false;
  hasKeptShot = false;
  transform().SetRotation(keptRotation);  // the aim of the release, whatever turned since
  Fire();
  return true;
}

bool PlayerController::TapsNextBubble(const Touch& touch) const {
  const BubbleShooterBase* board = bubbleShooterBase.get();
  const Camera* cam = Camera::main();
  if (!board || !cam) return false;
  const Bubble* next = board->nextBubble.get();
  if (!next || next->BubbleType() < 0) return false;
  const Vec2 at = cam->ScreenToWorldPoint(touch.position);
  const float reach = swapTapRadius * board->bubbleWidth;
  return (at - next->transform().position()).SqrLength() <= reach * reach;
}

void PlayerController::Swap() {
  BubbleShooterBase* board = bubbleShooterBase.get();
  if (!board || !board->SwapLauncherBubbles()) return;
  // The guide and the landing ghost show the new ready colour at once.
  if (AimController* aim = aimController.get(); aim && !aim->aimSegments.empty()) ShowGuide();
}

}  // namespace bubble
