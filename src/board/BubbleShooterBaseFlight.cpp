// Shot flight and snapping: the launcher bubble flies itself, bounces off the side walls and
// snaps into a cell when it touches a grid bubble or the top wall.
#include <algorithm>
#include <cmath>

#include "board/BubbleShooterBase.h"
#include "board/Utilss.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bubble {

using namespace eng;

namespace {
// A frame's travel is tested in pieces no longer than this share of a bubble, so that a
// long frame cannot carry the shot through a bubble or past a wall unseen.
constexpr float kSubStepShare = 0.25f;
// Far more than any capped frame needs; only guards against absurd scene values.
constexpr int kMaxSubSteps = 4096;
}  // namespace

void BubbleShooterBase::ShootBubble() {
  const Bubble* shot = playerBubble.get();
  if (!shot || shot->IsMoving) return;
  StartTask(ShootBubbleCo());
}

Task BubbleShooterBase::ShootBubbleCo() {
  Ref<Bubble> shot = playerBubble;
  if (!shot) co_return;
  canShootBubble = false;
  shot->IsMoving = true;
  if (GameObject* p = player.get()) shot->transform().SetRotation(p->transform().rotation());

  for (;;) {
    if (!shot || !shot->IsMoving) co_return;
    const float travel = Time::deltaTime() * bubbleMoveSpeed;
    const float maxSubStep = bubbleWidth * kSubStepShare;
    int subSteps = 1;
    if (maxSubStep > 0 && travel > maxSubStep)
      subSteps = static_cast<int>(std::min<float>(std::ceil(travel / maxSubStep), kMaxSubSteps));
    const float piece = travel / static_cast<float>(subSteps);
    for (int k = 0; k < subSteps; ++k) {
      // The direction is read again each piece: a wall bounce turns the rest of the travel.
      if (FlightSubStep(shot.get(), shot->transform().up() * piece)) co_return;
    }
    co_await WaitForEndOfFrame{};
  }
}

bool BubbleShooterBase::FlightSubStep(Bubble* shot, Vec2 delta) {
  Transform& t = shot->transform();
  t.SetPosition(t.position() + delta);
  Vec2 p = t.position();

  bool hitLeft = false;
  if (const GameObject* left = leftBoundary.get()) {
    const float wallX = left->transform().position().x;
    if (p.x - bubbleWidth * 0.5f - leftBoundaryWidth * 0.5f <= wallX) {
      hitLeft = true;
      t.SetRotation(-t.rotation());
      p.x = wallX + bubbleWidth * 0.5f + leftBoundaryWidth * 0.5f;
      t.SetPosition(p);
    }
  }
  if (!hitLeft)
    if (const GameObject* right = rightBoundary.get()) {
      const float wallX = right->transform().position().x;
      if (p.x + bubbleWidth * 0.5f + rightBoundaryWidth * 0.5f >= wallX) {
        t.SetRotation(-t.rotation());
        p.x = wallX - bubbleWidth * 0.5f - rightBoundaryWidth * 0.5f;
        t.SetPosition(p);
      }
    }
  if (const GameObject* top = topBoundary.get()) {
    const float wallY = top->transform().position().y;
    if (p.y + bubbleHeight * 0.5f + topBoundaryHeight * 0.5f >= wallY) {
      p.y = wallY - bubbleHeight * 0.5f - topBoundaryHeight * 0.5f;
      t.SetPosition(p);
      SnapBubble(shot);
      return true;
    }
  }
  if (HitsGridBubble(p)) {
    SnapBubble(shot);
    return true;
  }
  return false;
}

bool BubbleShooterBase::HitsGridBubble(Vec2 at) const {
  // Cell positions come from the grid formula, not the scene objects: the warning shake
  // moves the objects but not where the bubbles count as being.
  const float r = bubbleWidth * 0.5f;
  for (int32_t i = 0; i < numberOfRows; ++i)
    for (int32_t j = 0; j < numberOfColumns; ++j) {
      const Bubble* b = GetBubbleAt(i, j);
      if (!b || b->BubbleType() < 0) continue;
      const Vec2 c = GetBubblePosition(i, j);
      if (Utilss::DoCirclesIntersect(at.x, at.y, r, c.x, c.y, r)) return true;
    }
  return false;
}

void BubbleShooterBase::SnapBubble(Bubble* bubbleToSnap) {
  if (!bubbleToSnap) return;
  bubbleToSnap->IsMoving = false;
  if (numberOfRows <= 0 || numberOfColumns <= 0) {
    Log::Error("The shot cannot snap: the board has no active cells.");
    return;
  }
  const Index2D index = GetBubbleIndex(bubbleToSnap->transform().position());
  const int32_t i = std::clamp(index.i, 0, numberOfRows - 1);
  const int32_t j = std::clamp(index.j, 0, numberOfColumns - 1);
  auto isFree = [this](int32_t r, int32_t c) {
    const Bubble* b = GetBubbleAt(r, c);
    return b && b->BubbleType() < 0;
  };
  int32_t row = i;
  while (row < numberOfRows && !isFree(row, j)) ++row;
  if (row >= numberOfRows) {
    // The whole column below is taken: the shot is lost and the board stays as it was.
    ++unsuccessfulMovesCount;
    MoveMade(MoveType::UNSUCCESSFUL);
    SetNextBubbles(false);
    return;
  }

  SetBubbleType(GetBubbleAt(row, j), bubbleToSnap->BubbleType());
  SetBubbleType(bubbleToSnap, -1);
  if (playerBubbleSpawnPoint) bubbleToSnap->transform().SetPosition(playerBubbleSpawnPoint->transform().position());
  ++totalMovesCount;
  if (CheckForGameOver()) return;

  Cluster group = FindCluster(row, j, true, true, false);
  if (group.size() < 3) {
    ++unsuccessfulMovesCount;
    MoveMade(MoveType::UNSUCCESSFUL);
    SetNextBubbles(false);
    return;
  }
  StartTask(RemoveCluster(std::move(group), 5));
  MoveMade(MoveType::SUCCESSFUL);
}

}  // namespace bubble
