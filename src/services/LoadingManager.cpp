/*
 * Runs scene changes behind an animated cover, one transition at a time. Navigate starts
 * TransitionCo, which covers the screen, runs the action, uncovers and then starts the request
 * kept in next_, if there is one. A running task marks the service as busy, and lifting_ tells
 * Navigate whether a new request may be kept.
 */
#include "platform/core/PersistentService.h"
#include "services/LoadingManager.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"

namespace bubble {

using namespace eng;

ServiceInstance<LoadingManager> LoadingManager::instance;

void LoadingManager::Awake() {
  ClaimServiceInstance(this, instance);
}

bool LoadingManager::PlayState(const AnimationClipPtr& clip) {
  auto* animator = GetComponent<Animator>();
  if (!animator || !clip) {
    Log::Error("LoadingManager has no animator or clip to play.");
    return false;
  }
  return animator->Play(clip->name);
}

Task LoadingManager::LoadingCoroutine() {
  PlayState(loadingInClip);
  co_await WaitForSeconds{1.0};
  PlayState(loadingOutClip);
}

void LoadingManager::HoldPointer(bool hold) {
  if (cover) cover->blocksRaycasts = hold;
}

Task LoadingManager::TransitionCo(Action go) {
  HoldPointer(true);
  PlayState(loadingInClip);
  // A missing clip counts as zero seconds long, so the scene change still goes ahead without its
  // animation.
  co_await WaitForSecondsRealtime{loadingInClip ? loadingInClip->length : 0.0f};
  if (go) go();
  // The new scene takes over at the end of this frame: its taps count from the next one on.
  lifting_ = true;
  HoldPointer(false);
  co_await WaitForSecondsRealtime{std::max(0.0f, holdAfterLoad)};
  PlayState(loadingOutClip);
  // The task lasts until the cover is gone, so no second transition starts over it.
  co_await WaitForSecondsRealtime{loadingOutClip ? loadingOutClip->length : 0.0f};
  lifting_ = false;
  HoldPointer(true);
  if (next_) {
    Action next = std::move(next_);
    // A moved-from std::function has an unspecified value; without the reset Navigate could take
    // the slot for occupied and refuse later requests.
    next_ = nullptr;
    StartTask(TransitionCo(std::move(next)));
  }
}

bool LoadingManager::Navigate(Action go) {
  LoadingManager* lm = Instance();
  if (!lm || !lm->isActiveAndEnabled()) {
    if (go) go();
    return true;
  }
  if (lm->InTransition()) {
    // There is a single slot: the first request made during the lift is kept, a second one returns
    // false and its action never runs.
    if (!lm->lifting_ || lm->next_) return false;
    lm->next_ = std::move(go);
    return true;
  }
  lm->StartTask(lm->TransitionCo(std::move(go)));
  return true;
}

void LoadingManager::PlaySwooshSound() {
  PlayPanelSwoosh();
}

bool LoadingManager::OnMessage(std::string_view name) {
  if (name != "PlaySwooshSound") return false;
  PlaySwooshSound();
  return true;
}

}  // namespace bubble
