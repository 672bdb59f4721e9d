// Shot flight and snapping: the launcher bubble flies itself, bounces off the side walls and
// snaps into a cell when it touches a grid bubble or the top wall.
#include <algorithm>
#include <cmath>
#include <limits>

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
    int pieces = 1;
    float piece = 0;
    FlightPieces(Time::deltaTime(), pieces, piece);
    for (int k = 0; k < pieces; ++k)
      if (FlightSubStep(shot.get(), piece)) co_return;
    co_await WaitForEndOfFrame{};
  }
}

void BubbleShooterBase::FlightPieces(float frameTime, int& pieces, float& pieceLength) const {
  const float travel = frameTime * bubbleMoveSpeed;
  const float maxSubStep = bubbleWidth * kSubStepShare;
  pieces = 1;
  if (maxSubStep > 0 && travel > maxSubStep)
    pieces = static_cast<int>(std::min<float>(std::ceil(travel / maxSubStep), kMaxSubSteps));
  pieceLength = travel / static_cast<float>(pieces);
}

bool BubbleShooterBase::FlightSubStep(Bubble* shot, float distance) {
  Transform& t = shot->transform();
  FlightState s;
  s.position = t.position();
  s.rotation = t.rotation();
  s.direction = t.up();
  const bool stopped = AdvanceShot(Walls(), s, distance);
  t.SetPosition(s.position);
  t.SetRotation(s.rotation);
  if (stopped) SnapBubble(shot);
  return stopped;
}

BubbleShooterBase::FlightWalls BubbleShooterBase::Walls() const {
  FlightWalls w;
  if (const GameObject* left = leftBoundary.get()) {
    w.hasLeft = true;
    w.leftX = left->transform().position().x;
  }
  if (const GameObject* right = rightBoundary.get()) {
    w.hasRight = true;
    w.rightX = right->transform().position().x;
  }
  if (const GameObject* top = topBoundary.get()) {
    w.hasTop = true;
    w.topY = top->transform().position().y;
  }
  return w;
}

bool BubbleShooterBase::AdvanceShot(const FlightWalls& walls, FlightState& s, float distance, float gridFromY) const {
  // The direction turns with a wall bounce, so the rest of the travel goes the new way.
  Vec2& p = s.position;
  p = p + s.direction * distance;
  bool hitLeft = false;
  if (walls.hasLeft && p.x - bubbleWidth * 0.5f - leftBoundaryWidth * 0.5f <= walls.leftX) {
    hitLeft = true;
    s.rotation = -s.rotation;
    s.direction = Vec2{0, 1}.Rotated(s.rotation);
    p.x = walls.leftX + bubbleWidth * 0.5f + leftBoundaryWidth * 0.5f;
    ++s.bounces;
  }
  if (!hitLeft && walls.hasRight && p.x + bubbleWidth * 0.5f + rightBoundaryWidth * 0.5f >= walls.rightX) {
    s.rotation = -s.rotation;
    s.direction = Vec2{0, 1}.Rotated(s.rotation);
    p.x = walls.rightX - bubbleWidth * 0.5f - rightBoundaryWidth * 0.5f;
    ++s.bounces;
  }
  if (walls.hasTop && p.y + bubbleHeight * 0.5f + topBoundaryHeight * 0.5f >= walls.topY) {
    p.y = walls.topY - bubbleHeight * 0.5f - topBoundaryHeight * 0.5f;
    return true;
  }
  return p.y >= gridFromY && HitsGridBubble(p);
}

bool BubbleShooterBase::PredictShot(Vec2 from, float rotation, float frameTime, Vec2& stop, int* bounces) const {
  int pieces = 1;
  float piece = 0;
  FlightPieces(frameTime, pieces, piece);
  if (!(piece > 0)) return false;
  // Far longer than any flight across the board: a shot flown flat between the walls never
  // arrives anywhere.
  const int maxPieces = pieces * 2000;
  // Below the lowest bubble by more than a width the grid test cannot succeed, so it is
  // skipped there: the same answer for a fraction of the work.
  float gridFromY = -std::numeric_limits<float>::infinity();
  for (int32_t i = numberOfRows - 1; i >= 0 && std::isinf(gridFromY); --i)
    for (int32_t j = 0; j < numberOfColumns; ++j)
      if (const Bubble* b = GetBubbleAt(i, j); b && b->BubbleType() >= 0) {
        gridFromY = firstBubblePosition.y - rowHeight * static_cast<float>(i) - bubbleWidth * 1.01f - 0.01f;
        break;
      }
  if (std::isinf(gridFromY)) gridFromY = std::numeric_limits<float>::max();  // an empty grid: nothing to meet
  const FlightWalls walls = Walls();
  FlightState s;
  s.position = from;
  s.rotation = rotation;
  s.direction = Vec2{0, 1}.Rotated(rotation);
  for (int k = 0; k < maxPieces; ++k) {
    if (AdvanceShot(walls, s, piece, gridFromY)) {
      stop = s.position;
      if (bounces) *bounces = s.bounces;
      return true;
    }
  }
  return false;
}

bool BubbleShooterBase::HitsGridBubble(Vec2 at) const {
  // Cell positions come from the grid formula, not the scene objects: the warning shake
  // moves the objects but not where the bubbles count as being. Only cells less than a
  // width away can touch, so only the rows and, in each, the columns around the point are
  // looked at (with a margin, so rounding never hides one), and a cell's bubble only where
  // the circles meet.
  const float r = bubbleWidth * 0.5f;
  const float w = bubbleWidth;
  constexpr float kMargin = 0.01f;
  if (!(rowHeight > 0) || !(w > 0) || !std::isfinite(at.x) || !std::isfinite(at.y)) {
    for (int32_t i = 0; i < numberOfRows; ++i)
      for (int32_t j = 0; j < numberOfColumns; ++j) {
        const Bubble* b = GetBubbleAt(i, j);
        if (!b || b->BubbleType() < 0) continue;
        const Vec2 c = GetBubblePosition(i, j);
        if (Utilss::DoCirclesIntersect(at.x, at.y, r, c.x, c.y, r)) return true;
      }
    return false;
  }
  const float rowAt = (firstBubblePosition.y - at.y) / rowHeight;
  const float reach = w / rowHeight + kMargin;
  const int32_t rowFrom = std::max<int32_t>(0, static_cast<int32_t>(std::floor(std::clamp(rowAt - reach, -1.0f, 1e6f))));
  const int32_t rowTo = std::min<int32_t>(numberOfRows - 1, static_cast<int32_t>(std::ceil(std::clamp(rowAt + reach, -1.0f, 1e6f))));
  for (int32_t i = rowFrom; i <= rowTo; ++i) {
    const float shift = RowParity(i) == 1 ? w * 0.5f : 0.0f;
    const float colAt = (at.x - firstBubblePosition.x - shift) / w;
    const int32_t colFrom = std::max<int32_t>(0, static_cast<int32_t>(std::floor(std::clamp(colAt - 1.0f - kMargin, -1.0f, 1e6f))));
    const int32_t colTo = std::min<int32_t>(numberOfColumns - 1, static_cast<int32_t>(std::ceil(std::clamp(colAt + 1.0f + kMargin, -1.0f, 1e6f))));
    for (int32_t j = colFrom; j <= colTo; ++j) {
      const Vec2 c = GetBubblePosition(i, j);
      if (!Utilss::DoCirclesIntersect(at.x, at.y, r, c.x, c.y, r)) continue;
      const Bubble* b = GetBubbleAt(i, j);
      if (b && b->BubbleType() >= 0) return true;
    }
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
  Index2D cell;
  if (!SnapCell(bubbleToSnap->transform().position(), cell)) {
    // The whole column below is taken: the shot is lost and the board stays as it was.
    ++unsuccessfulMovesCount;
    MoveMade(MoveType::UNSUCCESSFUL);
    SetNextBubbles(false);
    return;
  }

  const int32_t row = cell.i, j = cell.j;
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

bool BubbleShooterBase::SnapCell(Vec2 at, Index2D& cell) const {
  if (numberOfRows <= 0 || numberOfColumns <= 0) return false;
  const Index2D index = GetBubbleIndex(at);
  const int32_t i = std::clamp(index.i, 0, numberOfRows - 1);
  const int32_t j = std::clamp(index.j, 0, numberOfColumns - 1);
  auto isFree = [this](int32_t r, int32_t c) {
    const Bubble* b = GetBubbleAt(r, c);
    return b && b->BubbleType() < 0;
  };
  int32_t row = i;
  while (row < numberOfRows && !isFree(row, j)) ++row;
  if (row >= numberOfRows) return false;
  cell.i = row;
  cell.j = j;
  return true;
}

}  // namespace bubble
