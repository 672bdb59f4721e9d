/*
 * Rates the level open in the editor by letting two simulated players, one with a person's aiming
 * error and one solver, each play its layout a number of times. A click starts both runs and opens
 * a dialog, Update then plays a slice per frame, and once neither run is going the dialog turns
 * into the answer or an error. The dialog doubles as the lock on the layout, so losing it cancels
 * the rating. active_ must drop whenever a rating ends, because the frame request made in OnEnable
 * reads it.
 */
#include "editor/EditorRateTool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "board/BubbleShooterBase.h"
#include "editor/LevelEditor.h"
#include "levels/LevelLoader.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "services/AudioManager.h"
#include "services/PopupHandler.h"
#include "services/PopupManager.h"

namespace bubble {

using namespace eng;

namespace {

constexpr const char* kRatingHeading = "RATE LEVEL";

void ShowDialog(const std::string& heading, const std::string& msg) {
  Log::Info(msg);
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup(heading, msg, "OK", "", [] {
      // Looks the manager up again at the click, as the one that opened the dialog may be gone by
      // then.
      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
    }, nullptr, nullptr);
}

std::string CountText(int32_t done, int32_t games) {
  return "Rating... " + std::to_string(done) + " of " + std::to_string(games);
}

}  // namespace

namespace {

std::string Games(int32_t n) { return std::to_string(n) + (n == 1 ? " game" : " games"); }
std::string Shots(int32_t n) { return std::to_string(n) + (n == 1 ? " shot" : " shots"); }
std::string Bubbles(int32_t n) { return std::to_string(n) + (n == 1 ? " bubble" : " bubbles"); }

}  // namespace

// With 3 wins in 20 games at 12 shots, and a solver winning 20 of 20, this gives "A careful player
// clears it in 3 of 20 games, about 12 shots;" and, on the next line, "the solver in 20 of 20."
std::string EditorRateTool::ResultText(const Outcome& person, const Outcome& solver) {
  if (person.wins == 0 && solver.wins == 0)
    return "Not cleared in " + Games(person.games) + " by a careful player or the solver; the best try left " +
           Bubbles(std::min(person.fewestLeft, solver.fewestLeft)) + ".";
  const std::string first =
      person.wins > 0 ? "A careful player clears it in " + std::to_string(person.wins) + " of " +
                            Games(person.games) + ", about " + Shots(person.shots) + ";"
                      : "A careful player does not clear it in " + Games(person.games) + " (the best try left " +
                            Bubbles(person.fewestLeft) + ");";
  // The short form borrows its verb from the first half, so it fits only when that half says
  // "clears it".
  const std::string second = (person.wins > 0 ? "the solver in " : "the solver clears it in ") +
                             std::to_string(solver.wins) + " of " + std::to_string(solver.games) + ".";
  return first + "\n" + second;
}

// The shot count is a median; ResultText prints it only when there was a win.
EditorRateTool::Outcome EditorRateTool::OutcomeOf(const RatingRun& job) {
  const LevelRating& r = job.rating();
  return {r.wins, r.games, r.medianShots, r.fewestLeft};
}

// False before the first rating, when neither run exists, and also once both have ended by failure
// or cancellation.
bool EditorRateTool::Running() const {
  return (person_ && person_->state() == RatingRun::State::Running) ||
         (solver_ && solver_->state() == RatingRun::State::Running);
}

// The two players take turns within the frame's share.
void EditorRateTool::Advance(double seconds) {
  // The split is fixed: when one run has ended, the other still gets half the slice.
  for (RatingRun* job : {person_.get(), solver_.get()})
    if (job && job->state() == RatingRun::State::Running) job->Advance(seconds / 2);
}

void EditorRateTool::RateBtn_OnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBtnSound();
  if (Rating()) return;
  LevelEditor* editor = levelEditor.get();
  BubbleShooterBase* board = editor ? editor->bubbleShooterBase.get() : nullptr;
  LevelLoader* loader = LevelLoader::Instance();
  PopupManager* popups = PopupManager::Instance();
  if (!editor || !board || !loader || !popups) {
    Log::Error("EditorRateTool: the editor, its board, the level catalogue and the dialog are needed to rate.");
    return;
  }
  if (editor->IsTestMode()) return ShowDialog("ERROR", "Can't rate level while in Test mode.");
  // An empty string means the layout can be rated.
  if (const std::string problem = editor->LayoutProblem("rate"); !problem.empty())
    return ShowDialog("ERROR", problem);

  // Both players in turn, each in solver games of its own; the layout is what the editor
  // would save, which the dialog keeps still until the answer is there.
  const LevelLayout layout = board->GetBubbleTypes();
  SolverOptions careful, solver;
  careful.player.kind = PlayerModel::Kind::Person;
  careful.player.aimError = PlayerModel::kDefaultAimError;
  solver.player.kind = PlayerModel::Kind::Solver;
  // Both runs must exist before active_ is set, since Update and ShowOutcome use them without a
  // null check.
  person_ = std::make_unique<RatingRun>();
  solver_ = std::make_unique<RatingRun>();
  person_->Start(layout, kGames, careful);
  solver_->Start(layout, kGames, solver);
  active_ = true;
  startedAt_ = Time::realtimeSinceStartup();
  // No count of finished games equals -1, so the first progress text is shown even at 0 games.
  shownDone_ = -1;
  Ref<EditorRateTool> self(this);
  popups->ShowPopup(kRatingHeading, "Rating...", "", "CANCEL", nullptr, [self] {
    if (self) self->Cancel();
  }, nullptr);
  dialog_ = popups->popup;
}

bool EditorRateTool::DialogIsOurs() const {
  const PopupManager* popups = PopupManager::Instance();
  return popups && dialog_ && !dialog_->destroyed() && popups->popup.get() == dialog_.get();
}

void EditorRateTool::Cancel() {
  active_ = false;
  for (RatingRun* job : {person_.get(), solver_.get()})
    if (job) job->Cancel();
  Log::Info("Rating cancelled.");
  // Has to come before dialog_ is cleared, because DialogIsOurs compares against it. A popup
  // opened by someone else stays up.
  if (PopupManager* popups = PopupManager::Instance(); popups && DialogIsOurs()) popups->HidePopup();
  dialog_ = {};
}

void EditorRateTool::Update() {
  if (!Rating()) return;
  // The dialog is what keeps the layout still; without it the answer would be about a board
  // the designer may have changed.
  if (!DialogIsOurs()) return Cancel();
  Advance(kSliceSeconds);
  if (!Running()) return ShowOutcome();
  const int32_t done = person_->gamesDone() + solver_->gamesDone();
  // Quick ratings never show a counter. Later the text changes only with the sum over both
  // players: 5 and 7 games done of 20 each read "Rating... 12 of 40".
  if (Time::realtimeSinceStartup() - startedAt_ < kProgressAfter || done == shownDone_) return;
  shownDone_ = done;
  if (PopupManager* popups = PopupManager::Instance())
    if (PopupHandler* h = popups->popupHandler.get()) h->SetMessage(CountText(done, person_->games() + solver_->games()));
}

void EditorRateTool::ShowOutcome() {
  PopupManager* popups = PopupManager::Instance();
  // Fetched while dialog_ is still set; after the next line DialogIsOurs would be false.
  PopupHandler* h = popups && DialogIsOurs() ? popups->popupHandler.get() : nullptr;
  dialog_ = {};
  active_ = false;
  std::string heading = kRatingHeading, msg;
  // If both runs failed, only the careful player's error is reported.
  const RatingRun* failed = person_->state() != RatingRun::State::Done ? person_.get()
                           : solver_->state() != RatingRun::State::Done ? solver_.get()
                                                                         : nullptr;
  if (!failed) {
    msg = ResultText(OutcomeOf(*person_), OutcomeOf(*solver_));
    Log::Info(msg);
  } else {
    heading = "ERROR";
    msg = "The level could not be rated: " + failed->rating().error + ".";
    Log::Error(msg);
  }
  if (!h) return ShowDialog(heading, msg);
  // The open dialog turns into the answer rather than popping again.
  h->SetHeading(heading);
  h->SetMessage(msg);
  h->SetPositiveBtnTxt("OK");
  // The dialog was opened with CANCEL alone and no positive action, so OK needs its label, action
  // and visibility set here.
  h->SetPositiveBtnAction([] {
    if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
  });
  h->ShowPositiveBtn();
  h->HideNegativeBtn();
}

// The window sleeps through frames that change nothing; a rating is played in frames, so it
// wants every one until it is done.
void EditorRateTool::OnEnable() {
  // Zero means nothing is registered, so enabling twice keeps a single source.
  if (dueSource_ != 0) return;
  Ref<EditorRateTool> self(this);
  // 0.0 is a time already past, which asks for a frame at once; 1e300 is never reached.
  dueSource_ = engine().AddDueSource([self] { return self && self->active_ ? 0.0 : 1e300; });
}

void EditorRateTool::OnDisable() {
  if (dueSource_ != 0) engine().RemoveDueSource(dueSource_);
  dueSource_ = 0;
}

void EditorRateTool::OnDestroy() {
  for (RatingRun* job : {person_.get(), solver_.get()})
    if (job) job->Cancel();
}

// Blocks the caller, checking the clock between slices, so it can overrun by about one slice. It
// shows nothing itself: the next Update finds the runs ended and calls ShowOutcome, or carries on
// playing if the time ran out first.
void EditorRateTool::WaitForEnd(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (person_ && solver_ && Running() && std::chrono::steady_clock::now() < until) Advance(kSliceSeconds);
}

void EditorRateTool::RegisterScriptCommands() {
  // A scripted run is paced by its frame count, not by the clock on the wall: the script
  // waits here until the rating has ended, and the next frame shows the answer.
  Script::RegisterCommand("awaitrating", 0, 0, [](const ScriptEvent&, std::string&) {
    if (!Engine::Exists()) return true;
    // Each tool gets up to 120 seconds, and the command reports success even if that limit passes.
    for (EditorRateTool* tool : Engine::Get().FindObjectsOfType<EditorRateTool>()) tool->WaitForEnd(120);
    return true;
  });
}

}  // namespace bubble
