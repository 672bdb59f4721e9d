/*
 * Builds the level buttons from the catalogue and the saved progress, then scrolls to the newest
 * unlocked level. Start does both in that order, since the scroll range depends on the buttons.
 * Each button calls back into OnLevelClicked with its number, which checks the level again before
 * navigating to it.
 */
#include "ui/LevelSelectionUI.h"

#include <algorithm>
#include <string>
#include <vector>

#include "levels/LevelLoader.h"
#include "levels/LevelNames.h"
#include "platform/core/Log.h"
#include "platform/input/Actions.h"
#include "platform/input/Input.h"
#include "platform/ui/GridLayoutGroup.h"
#include "services/AudioManager.h"
#include "services/LoadingManager.h"
#include "services/Progress.h"
#include "ui/LevelItem.h"

namespace bubble {

using namespace eng;

void LevelSelectionUI::Start() {
  UpdateLevelsList();
  ScrollToCurrentLvl();
}

void LevelSelectionUI::Update() {
  if (Actions::BackDown()) BackBtn_OnClick();  // Escape, or the pad's B
}

void LevelSelectionUI::UpdateLevelsList() {
  LevelLoader* ll = LevelLoader::Instance();
  if (!levelsList || !ll) {
    Log::Error("The level selection has no list or no level catalogue.");
    return;
  }
  // Removal waits for the end of the frame; switched off now, the old buttons leave the grid
  // (and the scroll range) at once.
  std::vector<GameObject*> old = levelsList->transform().children();
  for (GameObject* child : old) {
    child->SetActive(false);
    Destroy(child);
  }
  const int32_t total = ll->TotalLevels();
  const std::vector<bool> unlocked = ll->UnlockedLevels();
  // Taken from the same flags that open the buttons below, so the highlight and the locks agree.
  const int32_t current = LevelLoader::LastUnlockedIn(unlocked);
  if (UIText* title = levelNameTxt.get()) title->text = current >= 1 && current <= total ? LevelNames::Title(current) : "";
  const std::vector<LevelBest> bests = Progress::Bests(total);
  if (UIText* stars = totalStarsTxt.get()) stars->text = TotalStarsText(Progress::TotalStars(bests), total);
  for (int32_t n = 1; n <= total; ++n) {
    GameObject* obj = Instantiate(levelItemPrefab, levelsList.get());
    if (obj) obj->name = "Level" + std::to_string(n);
    LevelItem* item = obj ? obj->GetComponent<LevelItem>() : nullptr;
    if (!item) continue;
    // A damaged level keeps its place but cannot be chosen: it looks locked and says so.
    const bool damaged = ll->IsLevelDamaged(n);
    // Levels count from 1 but the lists from 0, so level 1 reads entry 0; both lists need an entry
    // for each level.
    const bool open = !damaged && unlocked[static_cast<size_t>(n - 1)];
    SpritePtr bg = open ? unlockedLvlBG : lockedLvlBG;
    const std::string label = damaged ? std::string("X") : open ? std::to_string(n) : std::string();
    // Set last, so it replaces whichever background was picked above.
    if (n == current) bg = selectedLvlBG;
    // The handler holds a Ref, not a bare this, so a press after the screen is gone does nothing.
    Ref<LevelSelectionUI> self(this);
    item->Init(label, bg, [self, n] {
      if (LevelSelectionUI* screen = self.get()) screen->OnLevelClicked(n);
    });
    item->ShowStars(open ? bests[static_cast<size_t>(n - 1)].stars : -1);
  }
  if (auto* grid = levelsList->GetComponent<GridLayoutGroup>()) grid->SetLayout();
}

std::string LevelSelectionUI::TotalStarsText(int32_t stars, int32_t levels) {
  return "\u2605 " + std::to_string(stars) + " / " + std::to_string(3 * levels);
}

// Returns 1 for the top of the list and 0 for the bottom. With 20 levels in 5 columns, level 12 is
// in row 2 of rows 0 to 3, which gives 1 - 2/3, about 0.33.
float LevelSelectionUI::ScrollPositionFor(int32_t currentLevel, int32_t totalLevels, int32_t columns) {
  if (columns <= 0) return 1;
  const int32_t currentRow = (currentLevel - 1) / columns;
  const int32_t lastRow = (totalLevels - 1) / columns;
  // A single row has nothing to scroll, and dividing by its index of 0 must be avoided.
  if (lastRow <= 0) return 1;
  const float t = std::clamp(static_cast<float>(currentRow) / static_cast<float>(lastRow), 0.0f, 1.0f);
  return 1.0f - t;
}

void LevelSelectionUI::ScrollToCurrentLvl() {
  LevelLoader* ll = LevelLoader::Instance();
  if (!levelsScrollRect || !levelsList || !ll) return;
  auto* grid = levelsList->GetComponent<GridLayoutGroup>();
  if (!grid) {
    Log::Error("The level list has no grid layout; the list stays at the top.");
    levelsScrollRect->SetVerticalNormalizedPosition(1);
    return;
  }
  levelsScrollRect->SetVerticalNormalizedPosition(
      ScrollPositionFor(ll->LastUnlockedLvl(), ll->TotalLevels(), grid->constraintCount));
}

void LevelSelectionUI::OnLevelClicked(int32_t levelNumber) {
  LevelLoader* ll = LevelLoader::Instance();
  AudioManager* am = AudioManager::Instance();
  if (!ll) return;
  // Read again at the press: the flags may have changed since the list was built.
  if (!ll->IsLevelUnlocked(levelNumber) || ll->IsLevelDamaged(levelNumber)) {
    if (am) am->PlayErrorSound();
    return;
  }
  if (am) am->PlayBtnSound();
  // The action captures only the number and looks the catalogue up when it runs, so it holds no
  // pointer that could go stale.
  LoadingManager::Navigate([levelNumber] {
    if (LevelLoader* loader = LevelLoader::Instance()) loader->StartLevelsGame(levelNumber);
  });
}

void LevelSelectionUI::BackBtn_OnClick() {
  PlayButtonClick();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->GoToMainMenu();
  });
}

}  // namespace bubble
