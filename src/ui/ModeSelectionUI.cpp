/*
 * Runs the mode panel of the main menu. Each mode button plays the click, then hands
 * LoadingManager a callback that looks up LevelLoader only when it runs and asks it for that mode.
 * Opening refills the daily entry before the panel is shown, so a new day or result appears on
 * every visit. Closing goes through panel::HideOrClose, and HideAnim_OnEnded deactivates the root.
 */
#include "ui/ModeSelectionUI.h"

#include "services/PanelPattern.h"

#include "levels/LevelLoader.h"
#include "platform/ui/Graphic.h"
#include "services/AudioManager.h"
#include "services/LoadingManager.h"
#include "services/Progress.h"

namespace bubble {

using namespace eng;

void ModeSelectionUI::Start() {
  anim = GetComponent<Animator>();
  if (ui) ui->SetActive(false);
}

void ModeSelectionUI::PuzzleBtn_OnClick() {
  PlayButtonClick();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->GoToLevelSelection();
  });
}

void ModeSelectionUI::SurvivalBtn_OnClick() {
  PlayButtonClick();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->StartSurvivalGame();
  });
}

void ModeSelectionUI::VersusBtn_OnClick() {
  PlayButtonClick();
  // StartVersusGame takes no opponent, so the choice has to be handed over before navigating. With
  // no opponent button pressed this is index 1.
  if (setUpVersus) setUpVersus(opponent);
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->StartVersusGame();
  });
}

void ModeSelectionUI::OpponentBtn_OnClick(size_t choice) {
  PlayButtonClick();
  opponent = choice;
  for (size_t k = 0; k < opponentBtns.size(); ++k)
    if (GameObject* b = opponentBtns[k].get())
      if (auto* face = b->GetComponent<UIImage>()) face->color = Color(1, 1, 1, k == choice ? 1.0f : 0.4f);
}

void ModeSelectionUI::DailyBtn_OnClick() {
  PlayButtonClick();
  LoadingManager::Navigate([] {
    if (LevelLoader* ll = LevelLoader::Instance()) ll->StartDailyGame();
  });
}

std::string ModeSelectionUI::StreakText(int32_t days) {
  return "Streak: " + std::to_string(days) + (days == 1 ? " day" : " days");
}

void ModeSelectionUI::RefreshDaily() {
  const levelgen::DailyDate today = levelgen::DailyDate::Today();
  if (UIText* t = streakTxt.get()) t->text = StreakText(Progress::Streak(today));
  const int32_t days = static_cast<int32_t>(dayLabels.size());
  const std::vector<int32_t> stars = Progress::LastDays(today, days);
  for (int32_t d = 0; d < days; ++d) {
    // Labels run from oldest to today: with 7 of them, d = 0 is six days back and d = 6 is today.
    // Counting in day numbers crosses month ends, so 3 March minus six gives 25 when February has
    // 28 days.
    if (UIText* label = dayLabels[static_cast<size_t>(d)].get())
      label->text = std::to_string(levelgen::DailyDate::FromDayNumber(today.DayNumber() - (days - 1 - d)).day);
    for (int32_t k = 0; k < 3; ++k) {
      // The stars lie flat, three a day: day 2 owns indexes 6 to 8, and a result of 2 fills the
      // first two.
      const size_t at = static_cast<size_t>(d * 3 + k);
      if (at < dayStars.size())
        if (UIImage* star = dayStars[at].get()) star->sprite = k < stars[static_cast<size_t>(d)] ? starFull : starEmpty;
    }
  }
}

void ModeSelectionUI::CloseBtn_OnClick() {
  PlayButtonClick();
  HideModeSelection();
}

void ModeSelectionUI::ShowModeSelection() {
  RefreshDaily();
  if (ui) panel::Show(ui, anim.get(), showClip);
}

void ModeSelectionUI::HideModeSelection() { panel::HideOrClose(ui, anim.get(), hideClip); }
void ModeSelectionUI::HideAnim_OnEnded() { panel::Deactivate(ui); }
void ModeSelectionUI::PlaySwooshSound() { PlayPanelSwoosh(); }

bool ModeSelectionUI::OnMessage(std::string_view name) { return panel::DispatchAnimationEvent(*this, name); }

}  // namespace bubble
