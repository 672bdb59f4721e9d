// Matching, removal and falling: the group search, the floating groups, the paced burst of a
// group, the falls and the combo effects.
#include <algorithm>
#include <cmath>

#include "board/BubbleShooterBase.h"
#include "board/ObjectPooler.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/AudioManager.h"
#include "services/Haptics.h"

namespace bubble {

using namespace eng;

namespace {
// Below the visible play area (the camera shows y from -5 to 5).
constexpr float kDropTargetY = -6.0f;
constexpr float kBurstFXLifetime = 2.0f;
constexpr float kWinPanelDelay = 0.5f;
// A group of up to this many pops at the shot's own pace; a larger one is hurried so that a
// big clear never keeps the launcher waiting: its pops fit in kLargeBurstSteps fixed steps,
// and what hangs from it falls faster, from the first pop on, while the rest pops.
constexpr size_t kSteadyBurstMax = 8;
constexpr int32_t kLargeBurstSteps = 25;  // 0.5 s of fixed steps
constexpr float kLargeFallSpeedScale = 1.5f;
}  // namespace

int32_t BubbleShooterBase::BurstWait(size_t k, size_t groupSize, int32_t fixedFramesInterval) {
  const int32_t first = fixedFramesInterval / 2;
  if (k == 0) return first;
  if (groupSize <= kSteadyBurstMax) return fixedFramesInterval;
  // Pop k is due at an even share of the span after the first; several may share a step.
  auto dueAt = [&](size_t m) {
    return static_cast<int32_t>(static_cast<int64_t>(m) * (kLargeBurstSteps - first) /
                                static_cast<int64_t>(groupSize - 1));
  };
  return dueAt(k) - dueAt(k - 1);
}

void BubbleShooterBase::ResetProcessed() {
  for (int32_t i = 0; i < numberOfRows; ++i)
    for (int32_t j = 0; j < numberOfColumns; ++j)
      if (Bubble* b = GetBubbleAt(i, j)) b->IsProcessed = false;
}

void BubbleShooterBase::ResetRemoved() {
  for (int32_t i = 0; i < numberOfRows; ++i)
    for (int32_t j = 0; j < numberOfColumns; ++j)
      if (Bubble* b = GetBubbleAt(i, j)) b->IsRemoved = false;
}

BubbleShooterBase::Cluster BubbleShooterBase::FindCluster(int32_t i, int32_t j, bool matchType, bool reset,
                                                         bool skipRemoved) {
  if (reset) ResetProcessed();
  Cluster result;
  Bubble* start = GetBubbleAt(i, j);
  if (!start) return result;
  const int32_t startType = start->BubbleType();
  std::vector<Bubble*> stack{start};
  start->IsProcessed = true;
  while (!stack.empty()) {
    Bubble* b = stack.back();
    stack.pop_back();
    // A bubble that fails the test was still marked when it was pushed, so it blocks the
    // search there instead of being looked at again from another side.
    if (b->BubbleType() < 0) continue;
    if (skipRemoved && b->IsRemoved) continue;
    if (matchType && b->BubbleType() != startType) continue;
    result.push_back(b);
    // The neighbours as GetNeighbors lists them, without a list each (the planner looks for
    // groups and falls on every board it tries).
    const int32_t parity = RowParity(b->IndexI) == 1 ? 1 : 0;
    for (const auto& offset : neighborsoffsets[parity]) {
      Bubble* n = GetBubbleAt(b->IndexI + offset[1], b->IndexJ + offset[0]);
      if (!n || n->IsProcessed) continue;
      n->IsProcessed = true;
      stack.push_back(n);
    }
  }
  return result;
}

std::vector<BubbleShooterBase::Cluster> BubbleShooterBase::FindFloatingClusters() {
  ResetProcessed();
  std::vector<Cluster> floating;
  for (int32_t i = 0; i < numberOfRows; ++i) {
    for (int32_t j = 0; j < numberOfColumns; ++j) {
      const Bubble* b = GetBubbleAt(i, j);
      if (!b || b->IsProcessed) continue;
      Cluster group = FindCluster(i, j, false, false, true);
      if (group.empty()) continue;
      const bool anchored = std::any_of(group.begin(), group.end(), [](const Bubble* m) { return m->IndexI == 0; });
      if (!anchored) floating.push_back(std::move(group));
    }
  }
  return floating;
}

std::vector<BubbleShooterBase::Cluster> BubbleShooterBase::FloatingClustersWithout(const Cluster& group) {
  ResetRemoved();
  for (Bubble* m : group) m->IsRemoved = true;
  return FindFloatingClusters();
}

Task BubbleShooterBase::RemoveCluster(Cluster cluster, int32_t fixedFramesInterval) {
  // What falls is decided now, with the group counted as gone already.
  const std::vector<Cluster> floating = FloatingClustersWithout(cluster);

  // The grid's bubbles live as long as the board, but hold them weakly across the waits so a
  // scene being torn down mid-removal can never hand us a dangling piece.
  std::vector<Ref<Bubble>> members(cluster.begin(), cluster.end());
  std::vector<Ref<Bubble>> toDrop;
  for (const Cluster& group : floating) toDrop.insert(toDrop.end(), group.begin(), group.end());

  int32_t bubblesToDrop = 0;
  bubblesDropped = 0;
  auto dropFloating = [&](float speedScale) {
    for (const Ref<Bubble>& b : toDrop) {
      if (!b) continue;
      DropBubble(b.get(), speedScale);
      SetScore(score + scorePerBubbleDrop);
      ++bubblesToDrop;
    }
  };
  const bool large = members.size() > kSteadyBurstMax;
  if (large) dropFloating(kLargeFallSpeedScale);

  for (size_t k = 0; k < members.size(); ++k) {
    const int32_t framesToSkip = BurstWait(k, members.size(), fixedFramesInterval);
    if (framesToSkip > 0) co_await WaitForFixedSteps{framesToSkip};
    if (k == 0) haptics::Burst();
    Bubble* m = members[k].get();
    if (!m) continue;
    if (ObjectPooler* pool = bubbleBurstFXPooler.get()) {
      if (GameObject* fx = pool->GetObject()) {
        fx->SetActive(true);
        fx->transform().SetPosition(m->transform().position());
        if (auto* ps = fx->GetComponent<ParticleSystem>()) {
          const int32_t type = m->BubbleType();
          if (type >= 0 && static_cast<size_t>(type) < bubbleBurstFXGradients.size())
            ps->colorOverLifetime = bubbleBurstFXGradients[static_cast<size_t>(type)];
          ps->Play();
        }
        Ref<GameObject> fxRef(fx);
        StartTask(DelayedActionCo(kBurstFXLifetime, [fxRef] {
          if (fxRef) fxRef->SetActive(false);
        }));
      }
    }
    SetBubbleType(m, -1);
    PlayBurstSound();
    SetScore(score + scorePerBubbleBurst);
  }

  if (!large) dropFloating(1.0f);
  // After the pops as ever: the effect is drawn from the game's random numbers, and its
  // place in their sequence decides the colours dealt after it.
  if (static_cast<int32_t>(members.size()) + bubblesToDrop >= comboThreshold) PlayRandomComboFX();

  while (bubblesDropped < bubblesToDrop) co_await WaitForEndOfFrame{};

  SetNextBubbles(false);
  for (int32_t i = 0; i < numberOfRows; ++i)
    for (int32_t j = 0; j < numberOfColumns; ++j)
      if (const Bubble* b = GetBubbleAt(i, j); b && b->BubbleType() >= 0) co_return;

  BubblesFinished();
  co_await WaitForSeconds{kWinPanelDelay};
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->StopBGMusic();
    audio->PlayGameWinSound();
  }
  EndPanelDue(true);
}

void BubbleShooterBase::DropBubble(Bubble* bubble, float speedScale) {
  // One fall at a time: two falls of one bubble pull it towards two targets, it settles
  // between them and never lands (a second game-over check while the first falls).
  if (!bubble || bubble->IsDropping()) return;
  float wallsApart = 0;
  if (leftBoundary && rightBoundary)
    wallsApart = std::fabs(rightBoundary->transform().position().x - leftBoundary->transform().position().x);
  const float offset = Random::Range(-0.5f * wallsApart, 0.5f * wallsApart);
  bubble->SetSpriteSortingLayer("Foreground");
  const Vec2 from = bubble->transform().position();
  Ref<BubbleShooterBase> self(this);
  Ref<Bubble> piece(bubble);
  StartTask(bubble->DropCo({from.x + offset, kDropTargetY}, bubbleDropSpeed * speedScale, [self, piece] {
    if (!self || !piece) return;
    self->SetBubbleType(piece.get(), -1);
    self->PlaceOnCell(piece.get(), piece->IndexI, piece->IndexJ);
    piece->SetSpriteSortingLayer("Bubbles");
    ++self->bubblesDropped;
  }));
}

void BubbleShooterBase::PlayRandomComboFX() {
  if (comboFXList.empty()) {
    Log::Error("The board has no combo effects to play.");
    return;
  }
  const int n = static_cast<int>(comboFXList.size());
  int k = Random::Range(0, n);
  if (comboFXList[static_cast<size_t>(k)] && comboFXList[static_cast<size_t>(k)]->activeSelf()) {
    k = (k + 1) % n;
    // Switching it off and on again restarts the effect from its beginning.
    if (GameObject* busy = comboFXList[static_cast<size_t>(k)].get(); busy && busy->activeSelf())
      busy->SetActive(false);
  }
  if (GameObject* fx = comboFXList[static_cast<size_t>(k)].get()) fx->SetActive(true);
  PlayBoardSound(comboSound);
}

void BubbleShooterBase::PlayBoardSound(const AudioClipPtr& clip, float volume) {
  if (AudioSource* src = audioSource.get(); src && clip) src->PlayOneShot(clip, volume);
}

void BubbleShooterBase::PlayBurstSound() {
  const int32_t n = static_cast<int32_t>(bubbleBurstSounds.size());
  if (n == 0) return;
  burstSoundState = burstSoundState * 1664525u + 1013904223u;
  int32_t k = static_cast<int32_t>((burstSoundState >> 16) % static_cast<uint32_t>(n));
  if (n > 1 && k == lastBurstSound) k = (k + 1) % n;
  lastBurstSound = k;
  PlayBoardSound(bubbleBurstSounds[static_cast<size_t>(k)]);
}

}  // namespace bubble
