// Shot flight and snapping: the launcher bubble flies itself, bounces off the side walls and
// snaps into a cell when it touches a grid bubble or the top wall.
#include <algorithm>
#include <cmath>

#include "board/BoardMath.h"
#include "board/BubbleShooterBase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace bubble {

using namespace eng;

namespace {
// Bounces within one frame's travel; far more than any capped frame needs, only a guard
// against absurd scene values (a corridor narrower than a bubble).
constexpr int kMaxBouncesPerStep = 4096;
// Where TraceShot gives up: a path this long has bounced for ever between the walls.
constexpr int kMaxTracedBounces = 256;
constexpr float kTraceReach = 1000.0f;

// A column number from a float, far ends (and a path gone wrong) clamped.
int32_t ColumnAt(float v) {
  if (!(v > -1e6f)) return -1000000;
  if (!(v < 1e6f)) return 1000000;
  return static_cast<int32_t>(v);
}
}  // namespace

void BubbleShooterBase::ShootBubble() {
  const Bubble* shot = playerBubble.get();
  if (!shot || shot->IsMoving) return;
  SettleSwap();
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
    if (FlyShot(shot.get(), Time::deltaTime() * bubbleMoveSpeed)) co_return;
    co_await WaitForEndOfFrame{};
  }
}

bool BubbleShooterBase::FlyShot(Bubble* shot, float travel) {
  // The frame's travel is followed contact by contact: the shot stops exactly where it first
  // touches a bubble or the top wall (where the guide ends), and a wall bounce turns the rest
  // of the travel, however long the frame.
  Transform& t = shot->transform();
  float remaining = std::max(0.0f, travel);
  for (int bounce = 0; bounce < kMaxBouncesPerStep; ++bounce) {
    const ShotContact c = NextShotContact(t.position(), t.up(), remaining);
    if (c.kind == ShotContact::Kind::None) {
      t.SetPosition(t.position() + t.up() * remaining);
      break;
    }
    t.SetPosition(c.point);
    remaining = std::max(0.0f, remaining - c.distance);
    if (c.Stops()) {
      SnapBubble(shot);
      return true;
    }
    t.SetRotation(-t.rotation());  // mirrored: the horizontal part turns, the vertical stays
    OnShotBounced(c.point + Vec2{c.kind == ShotContact::Kind::LeftWall ? -bubbleWidth * 0.5f : bubbleWidth * 0.5f, 0});
  }
  // A shot standing in contact (a frame without game time, or placed there) stops too.
  if (HitsGridBubble(t.position())) {
    SnapBubble(shot);
    return true;
  }
  return false;
}

ShotContact BubbleShooterBase::NextShotContact(Vec2 at, Vec2 dir, float maxDistance) const {
  ShotContact best;
  auto consider = [&](ShotContact::Kind kind, float distance, bool winsTies) {
    if (distance < 0 || distance > maxDistance) return;
    if (best.kind != ShotContact::Kind::None && (winsTies ? distance > best.distance : distance >= best.distance))
      return;
    best.kind = kind;
    best.distance = distance;
  };
  // A wall is met where the shot's edge reaches the wall's inner face, only when heading
  // towards it; a shot already at or past that line heading there bounces at once.
  auto wallDistance = [](float from, float line, float speed) {
    return (line - from) * speed <= 0 ? 0.0f : (line - from) / speed;
  };
  if (const GameObject* left = leftBoundary.get(); left && dir.x < 0) {
    const float line = left->transform().position().x + bubbleWidth * 0.5f + leftBoundaryWidth * 0.5f;
    consider(ShotContact::Kind::LeftWall, wallDistance(at.x, line, dir.x), false);
  }
  if (const GameObject* right = rightBoundary.get(); right && dir.x > 0) {
    const float line = right->transform().position().x - bubbleWidth * 0.5f - rightBoundaryWidth * 0.5f;
    consider(ShotContact::Kind::RightWall, wallDistance(at.x, line, dir.x), false);
  }
  // Touching a bubble at the same moment as a wall stops the shot: it does not bounce away.
  if (const GameObject* top = topBoundary.get(); top && dir.y > 0) {
    const float line = top->transform().position().y - bubbleHeight * 0.5f - topBoundaryHeight * 0.5f;
    consider(ShotContact::Kind::TopWall, wallDistance(at.y, line, dir.y), true);
  }
  const float r = bubbleWidth * 0.5f;
  // Only the cells the shot's path passes near can be touched: up to the wall it meets first
  // (a bubble beyond it cannot come first), the rows its path crosses and, in each, the cells
  // near where it crosses. The bounds are generous: a cell left out could never be touched, so
  // the contact is the one a look at every cell finds (the planner traces hundreds of shots).
  const float reach = best.kind != ShotContact::Kind::None ? std::min(maxDistance, best.distance) : maxDistance;
  const float touch = 2 * r, slack = 0.1f * r;
  const float farY = at.y + dir.y * (reach + slack);
  const float lowY = std::min(at.y, farY) - touch - slack, highY = std::max(at.y, farY) + touch + slack;
  // Reciprocals and whole-cell bounds are only used to leave cells out, with room to spare.
  const bool crossesRows = std::fabs(dir.y) > 1e-6f;
  const float perY = crossesRows ? 1.0f / dir.y : 0.0f, perColumn = bubbleWidth > 0 ? 1.0f / bubbleWidth : 0.0f;
  const int32_t rows = std::min(numberOfRows, static_cast<int32_t>(bubbles.size()));
  int32_t firstRow = 0, lastRow = rows - 1;
  if (rowHeight > 0) {
    firstRow = std::max(firstRow, ColumnAt((firstBubblePosition.y - highY) / rowHeight) - 1);
    lastRow = std::min(lastRow, ColumnAt((firstBubblePosition.y - lowY) / rowHeight) + 1);
  }
  for (int32_t i = firstRow; i <= lastRow; ++i) {
    const float rowY = firstBubblePosition.y - rowHeight * static_cast<float>(i);
    if (rowY < lowY || rowY > highY) continue;
    const float rowX = firstBubblePosition.x + (RowParity(i) == 1 ? bubbleWidth * 0.5f : 0.0f);
    // Where along the path it is within a touch of the row's line, and so across the row.
    float t0 = 0, t1 = reach + slack;
    if (crossesRows) {
      const float a = (rowY - touch - slack - at.y) * perY, b = (rowY + touch + slack - at.y) * perY;
      t0 = std::max(t0, std::min(a, b));
      t1 = std::min(t1, std::max(a, b));
    }
    const float x0 = at.x + dir.x * t0, x1 = at.x + dir.x * t1;
    const float lowX = std::min(x0, x1) - touch - slack, highX = std::max(x0, x1) + touch + slack;
    const auto& row = bubbles[static_cast<size_t>(i)];
    const int32_t columns = std::min(numberOfColumns, static_cast<int32_t>(row.size()));
    const int32_t first = std::max(0, ColumnAt((lowX - rowX) * perColumn) - 1);
    const int32_t last = std::min(columns - 1, ColumnAt((highX - rowX) * perColumn) + 1);
    for (int32_t j = first; j <= last; ++j) {
      const Bubble* b = row[static_cast<size_t>(j)].get();
      if (!b || b->BubbleType() < 0) continue;
      float d = 0;
      Vec2 normal;
      if (Physics2D::SweepCircleCircle(at, r, dir, maxDistance, GetBubblePosition(i, j), r, d, normal))
        consider(ShotContact::Kind::Bubble, d, true);
    }
  }
  if (best.kind != ShotContact::Kind::None) best.point = at + dir * best.distance;
  // The wall lines themselves, exactly: the shot bounces from there, as the old clamp did.
  if (best.kind == ShotContact::Kind::LeftWall)
    best.point.x = leftBoundary->transform().position().x + bubbleWidth * 0.5f + leftBoundaryWidth * 0.5f;
  else if (best.kind == ShotContact::Kind::RightWall)
    best.point.x = rightBoundary->transform().position().x - bubbleWidth * 0.5f - rightBoundaryWidth * 0.5f;
  else if (best.kind == ShotContact::Kind::TopWall)
    best.point.y = topBoundary->transform().position().y - bubbleHeight * 0.5f - topBoundaryHeight * 0.5f;
  return best;
}

std::vector<Vec2> BubbleShooterBase::TraceShot(Vec2 from, Vec2 dir) const {
  std::vector<Vec2> path{from};
  Vec2 at = from;
  Vec2 d = dir.Normalized();
  if (d.SqrLength() == 0) return {};
  for (int bounce = 0; bounce <= kMaxTracedBounces; ++bounce) {
    const ShotContact c = NextShotContact(at, d, kTraceReach);
    if (c.kind == ShotContact::Kind::None) return {};
    path.push_back(c.point);
    if (c.Stops()) return path;
    at = c.point;
    d.x = -d.x;
  }
  return {};
}

bool BubbleShooterBase::HitsGridBubble(Vec2 at) const {
  // Cell positions come from the grid formula, not the scene objects: the warning shake
  // moves the objects but not where the bubbles count as being.
  const float r = bubbleWidth * 0.5f;
  // Only cells within a touch of the point can touch it (bounds with room to spare, as for
  // the shot's contacts): the flying shot asks this every frame.
  const float reach = 2.1f * r;
  int32_t firstRow = 0, lastRow = numberOfRows - 1, firstColumn = 0, lastColumn = numberOfColumns - 1;
  if (rowHeight > 0) {
    firstRow = std::max(firstRow, ColumnAt((firstBubblePosition.y - at.y - reach) / rowHeight) - 1);
    lastRow = std::min(lastRow, ColumnAt((firstBubblePosition.y - at.y + reach) / rowHeight) + 1);
  }
  if (bubbleWidth > 0) {
    firstColumn = std::max(firstColumn, ColumnAt((at.x - reach - firstBubblePosition.x) / bubbleWidth) - 2);
    lastColumn = std::min(lastColumn, ColumnAt((at.x + reach - firstBubblePosition.x) / bubbleWidth) + 2);
  }
  for (int32_t i = firstRow; i <= lastRow; ++i)
    for (int32_t j = firstColumn; j <= lastColumn; ++j) {
      const Bubble* b = GetBubbleAt(i, j);
      if (!b || b->BubbleType() < 0) continue;
      const Vec2 c = GetBubblePosition(i, j);
      if (BoardMath::DoCirclesIntersect(at.x, at.y, r, c.x, c.y, r)) return true;
    }
  return false;
}

bool BubbleShooterBase::ChooseSnapCell(Vec2 at, Index2D& cell) const {
  if (numberOfRows <= 0 || numberOfColumns <= 0) return false;
  const Index2D index = GetBubbleIndex(at);
  cell.i = std::clamp(index.i, 0, numberOfRows - 1);
  cell.j = std::clamp(index.j, 0, numberOfColumns - 1);
  auto isFree = [this](int32_t r, int32_t c) {
    const Bubble* b = GetBubbleAt(r, c);
    return b && b->BubbleType() < 0;
  };
  while (cell.i < numberOfRows && !isFree(cell.i, cell.j)) ++cell.i;
  return cell.i < numberOfRows;
}

void BubbleShooterBase::SnapBubble(Bubble* bubbleToSnap) {
  if (!bubbleToSnap) return;
  bubbleToSnap->IsMoving = false;
  if (numberOfRows <= 0 || numberOfColumns <= 0) {
    Log::Error("The shot cannot snap: the board has no active cells.");
    return;
  }
  Index2D cell;
  if (!ChooseSnapCell(bubbleToSnap->transform().position(), cell)) {
    // The whole column below is taken: the shot is lost and the board stays as it was. The
    // shot leaves the screen at once; if the move ends the game there is no reload to hide it.
    SetBubbleType(bubbleToSnap, -1);
    if (playerBubbleSpawnPoint) bubbleToSnap->transform().SetPosition(playerBubbleSpawnPoint->transform().position());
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
  if (CheckForGameOver()) {
    PlayBoardSound(bubbleLandSound);
    return;
  }

  Cluster group = FindCluster(row, j, true, true, false);
  if (group.size() < 3) {
    PlayBoardSound(bubbleLandSound);  // it settles without bursting
    ++unsuccessfulMovesCount;
    MoveMade(MoveType::UNSUCCESSFUL);
    SetNextBubbles(false);
    return;
  }
  StartTask(RemoveCluster(std::move(group), 5));
  MoveMade(MoveType::SUCCESSFUL);
}

}  // namespace bubble
