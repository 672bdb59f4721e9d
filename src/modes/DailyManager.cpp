#include "modes/DailyManager.h"

#include <algorithm>

#include "board/BubbleShooterBase.h"
#include "levelgen/RandomBoard.h"
#include "levels/LevelLoader.h"
#include "levels/LevelTable.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"
#include "ui/GameWinUILevel.h"

namespace bubble {

using namespace eng;

namespace {
void ReplayDaily() {
  PlayButtonClick();
  if (LevelLoader* loader = LevelLoader::Instance()) loader->StartDailyGame();
  else Log::Error("DailyManager: no level catalogue to replay the daily puzzle with.");
}
}  // namespace

void DailyManager::StartGame() {
  day = levelgen::DailyDate::Today();
  if (Progress::KeptDailyBoard(day, board)) {
    Deal();
    return;
  }
  if (!searchStep) {
    LogMissing("the daily puzzle's search");
    return;
  }
  searching = true;
  searched = true;
  // READY waits for the board; the window, which sleeps through frames that change nothing,
  // wakes for every one while a game a frame is played (two games a second was 98 s).
  if (LevelLoader* loader = LevelLoader::Instance()) loader->PostponeReady();
  if (dueSource == 0) {
    Ref<DailyManager> self(this);
    dueSource = engine().AddDueSource([self] { return self && self->searching ? 0.0 : 1e300; });
  }
  if (UIText* t = preparingTxt.get()) {
    t->text = kPreparing;
    t->gameObject()->SetActive(true);
  }
}

void DailyManager::Update() {
  if (!searching) return;
  // One game a frame: the search never holds a frame for long, in the browser least of all.
  if (!searchStep(day, board)) return;
  searching = false;
  StopWaking();
  if (board.candidate < 0) {
    // Nothing to play: the player hears so and goes back home.
    if (UIText* t = preparingTxt.get()) t->text = kFailed;
    if (PopupManager* popups = PopupManager::Instance())
      popups->ShowPopup("ERROR", kFailed, "OK", "", [] {
        if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
        if (LevelLoader* loader = LevelLoader::Instance()) loader->GoToMainMenu();
      }, nullptr, nullptr);
    return;
  }
  Progress::KeepDailyBoard(day, board);
  Deal();
}

void DailyManager::Deal() {
  if (UIText* t = preparingTxt.get()) t->gameObject()->SetActive(false);
  const levelgen::Grid grid = levelgen::DailyCandidate(day, board.candidate);
  LevelLayout layout;
  for (const auto& row : grid) layout.emplace_back(row.begin(), row.end());
  dealt = true;
  if (searched)
    if (LevelLoader* loader = LevelLoader::Instance()) loader->PlayReadyAnim();
  Log::Info("DailyManager: the puzzle of " + day.Text() + " is board " + std::to_string(board.candidate) + " (" +
            levelgen::ChecksumText(grid) + ").");
  DealLevel(&layout);
}

void DailyManager::StopWaking() {
  if (dueSource != 0) engine().RemoveDueSource(dueSource);
  dueSource = 0;
}

void DailyManager::OnDisable() {
  StopWaking();
  LevelManager::OnDisable();
}

ModeRules::Action DailyManager::Replay() const { return ReplayDaily; }

void DailyManager::FillWinPanel(BubbleShooterBase& b) {
  GameWinUILevel* panel = gameWinUI.get();
  if (!panel) return;
  // The day has no next level: the panel tells the shots instead.
  panel->ShowFileResult(b.TotalMovesCount());
  LevelTableRow thresholds;
  thresholds.threeStarShots = board.threeStarShots;
  thresholds.twoStarShots = board.twoStarShots;
  int32_t stars = thresholds.Stars(b.TotalMovesCount());
  if (hintTaken) stars = std::min(stars, kStarsAfterHint);
  panel->ShowResult(b.Score(), stars);
  if (hintTaken) panel->ShowHintNote();
  const int32_t before = Progress::DailyStars(day);
  Progress::RecordDaily(day, stars);
  if (before > 0 && stars > before) panel->ShowNewBest();
}

}  // namespace bubble
