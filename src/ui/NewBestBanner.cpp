/*
 * Watches the board's score each frame and pops the banner once it exceeds the best to beat;
 * equalling it is not enough. SetBestToBeat arms it again for the next game, and the clip's end
 * message hides it.
 */
#include "ui/NewBestBanner.h"

#include "board/BubbleShooterBase.h"
#include "platform/audio/AudioSource.h"

namespace bubble {

using namespace eng;

void NewBestBanner::SetBestToBeat(int32_t best) {
  bestToBeat = best;
  shown = false;
}

void NewBestBanner::Start() {
  if (GameObject* root = ui.get()) root->SetActive(false);
}

void NewBestBanner::Update() {
  const BubbleShooterBase* board = bubbleShooterBase.get();
  if (shown || bestToBeat <= 0 || !board || board->Score() <= bestToBeat) return;
  // Set before anything plays, so later frames return early even if the clip or sound is missing.
  shown = true;
  if (GameObject* root = ui.get()) root->SetActive(true);
  if (auto* anim = GetComponent<Animator>(); anim && showClip) anim->Play(showClip->name);
  if (auto* voice = GetComponent<AudioSource>(); voice && newBestSound) voice->PlayOneShot(newBestSound);
}

bool NewBestBanner::OnMessage(std::string_view name) {
  if (name != "HideAnim_OnEnded") return false;
  if (GameObject* root = ui.get()) root->SetActive(false);
  return true;
}

}  // namespace bubble
