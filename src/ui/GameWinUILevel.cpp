/*
 * Fills in the puzzle win panel and lights its stars once the panel is up. ShowResult resets the
 * texts, stars and count, then starts a task that waits for the root, so it can run before Show.
 * ShowNewBest and ShowHintNote have to follow ShowResult, which clears and hides both of their
 * lines.
 */
#include "ui/GameWinUILevel.h"

#include <algorithm>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "services/PanelPattern.h"

namespace bubble {

using namespace eng;

namespace {
constexpr float kFirstStarDelay = 0.55f;  // the panel has slid in by then
constexpr float kStarInterval = 0.3f;
}  // namespace

void GameWinUILevel::SetNextLvlBtnAction(Action action) { panel::SetOnlyAction(nextLevelBtn.get(), std::move(action)); }

void GameWinUILevel::ShowFileResult(int32_t shots) {
  if (eng::Button* next = nextLevelBtn.get()) next->gameObject()->SetActive(false);
  eng::UIText* t = fileResultTxt.get();
  if (!t) return;
  t->text = "Cleared in " + std::to_string(shots) + (shots == 1 ? " shot." : " shots.");
  t->gameObject()->SetActive(true);
}

void GameWinUILevel::ShowNewBest() {
  if (UIText* t = newBestTxt.get()) {
    t->text = kNewBest;
    t->gameObject()->SetActive(true);
  }
}

void GameWinUILevel::ShowHintNote() {
  if (UIText* t = hintNoteTxt.get()) {
    t->text = kHintNote;
    t->gameObject()->SetActive(true);
  }
}

void GameWinUILevel::ShowResult(int32_t score, int32_t stars) {
  if (UIText* t = scoreTxt.get()) t->text = "Score: " + std::to_string(score);
  // Empty while hidden, so that a dump of the panel says what it shows.
  for (UIText* t : {newBestTxt.get(), hintNoteTxt.get()})
    if (t) {
      t->text.clear();
      t->gameObject()->SetActive(false);
    }
  for (const Ref<GameObject>& fill : starFills)
    if (GameObject* f = fill.get()) f->SetActive(false);
  starsShown = 0;
  // A fill still waiting from an earlier call would otherwise go on and light stars for the old
  // result.
  StopAllTasks();
  // The clamp gives at least one star: 0 becomes 1, and 5 becomes 3.
  StartTask(FillStarsCo(std::clamp(stars, 1, 3)));
}

Task GameWinUILevel::FillStarsCo(int32_t stars) {
  // Real time: the panel's clips run on it too, and nothing here may wait on the game.
  while (!ui || !ui->activeInHierarchy()) co_await WaitForEndOfFrame{};
  co_await WaitForSecondsRealtime{kFirstStarDelay};
  // Three stars light about 0.55, 0.85 and 1.15 seconds after the root is seen active.
  for (int32_t k = 0; k < stars && k < static_cast<int32_t>(starFills.size()); ++k) {
    if (k > 0) co_await WaitForSecondsRealtime{kStarInterval};
    GameObject* fill = starFills[static_cast<size_t>(k)].get();
    // An empty slot still costs its interval, and the count jumps past it, from 1 to 3 if the
    // second is empty.
    if (!fill) continue;
    fill->SetActive(true);
    if (auto* pop = fill->GetComponent<Animation>()) pop->Play();
    if (auto* voice = GetComponent<AudioSource>(); voice && starSound) voice->PlayOneShot(starSound);
    starsShown = k + 1;
  }
}

}  // namespace bubble
