/*
 * Rates the edited layout without blocking the editor. A click checks what is needed, encodes the
 * board as a PNG and starts a RatingProcess; Update then polls that job while active_ is set. The
 * job and its dialog belong together: if the dialog goes away the job is cancelled, and when the
 * job ends the dialog is turned into the answer. A due source registered with the engine keeps
 * frames coming during a rating.
 */
#include "solver/EditorRateTool.h"

#include <chrono>
#include <thread>

#include "board/BubbleShooterBase.h"
#include "editor/LevelEditor.h"
#include "levels/LevelLoader.h"
#include "platform/app/Script.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "services/AudioManager.h"
#include "services/PopupManager.h"
#include "ui/PopupHandler.h"

namespace bubble {

using namespace eng;

namespace {

constexpr const char* kRatingHeading = "RATE LEVEL";

// The message is logged as well, so it is not lost when there is no popup service. The button
// looks the service up again when pressed, as it may have gone by then.
void ShowDialog(const std::string& heading, const std::string& msg) {
  Log::Info(msg);
  if (PopupManager* popups = PopupManager::Instance())
    popups->ShowPopup(heading, msg, "OK", "", [] {
      if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
    }, nullptr, nullptr);
}

std::string CountText(int32_t done, int32_t games) {
  return "Rating... " + std::to_string(done) + " of " + std::to_string(games);
}

}  // namespace

std::string EditorRateTool::ResultText(int32_t wins, int32_t games, int32_t shots) {
  return "Cleared in " + std::to_string(wins) + " of " + std::to_string(games) + " games, about " +
         std::to_string(shots) + (shots == 1 ? " shot." : " shots.");
}

void EditorRateTool::RateBtn_OnClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayBtnSound();
  // A click during a rating makes its sound but does not start a second job.
  if (Rating()) return;
  LevelEditor* editor = levelEditor.get();
  BubbleShooterBase* board = editor ? editor->bubbleShooterBase.get() : nullptr;
  LevelLoader* loader = LevelLoader::Instance();
  PopupManager* popups = PopupManager::Instance();
  if (!editor || !board || !loader || !popups) {
    Log::Error("EditorRateTool: the editor, its board, the level catalogue and the dialog are needed to rate.");
    return;
  }
  if (!RatingProcess::Available()) return ShowDialog("ERROR", "Rating a level needs the desktop game.");
  if (editor->IsTestMode()) return ShowDialog("ERROR", "Can't rate level while in Test mode.");
  if (const std::string problem = editor->LayoutProblem("rate"); !problem.empty())
    return ShowDialog("ERROR", problem);

  // The layout as the file the editor would save: the child reads it like any level image.
  std::vector<uint8_t> png;
  std::string error;
  const std::shared_ptr<Texture> tex = loader->GetTexFromBubbleTypes(board->GetBubbleTypes());
  if (!tex || !EncodePng(tex->image(), png, error)) {
    Log::Error("EditorRateTool: " + error);
    return ShowDialog("ERROR", "The level could not be rated: it could not be encoded.");
  }
  // The job object is kept between ratings; Start clears what the last one left.
  if (!job_) job_ = std::make_unique<RatingProcess>();
  job_->executable = executable;
  if (!job_->Start(png, kGames, error)) {
    Log::Error("EditorRateTool: " + error);
    return ShowDialog("ERROR", "The level could not be rated: " + error + ".");
  }
  // Set only once the child runs, so every early return above leaves the tool idle and Update does
  // nothing.
  active_ = true;
  startedAt_ = Time::realtimeSinceStartup();
  // No count equals -1, so even "0 of 20" is shown once when the progress delay has passed.
  shownDone_ = -1;
  // The dialog may outlive this component, so its button holds a reference that is tested before
  // use.
  Ref<EditorRateTool> self(this);
  popups->ShowPopup(kRatingHeading, "Rating...", "", "CANCEL", nullptr, [self] {
    if (self) self->Cancel();
  }, nullptr);
  // Remembered so that Update can tell whether this dialog is still the one on screen. If none
  // could be made this is null, and the next Update cancels the rating.
  dialog_ = popups->popup;
}

// Compares the dialog object, not its text: it must exist, not be queued for removal, and still be
// the one the service holds.
bool EditorRateTool::DialogIsOurs() const {
  const PopupManager* popups = PopupManager::Instance();
  return popups && dialog_ && !dialog_->destroyed() && popups->popup.get() == dialog_.get();
}

// Reached from the dialog's button and from Update when the dialog has gone.
void EditorRateTool::Cancel() {
  active_ = false;
  if (job_) job_->Cancel();
  Log::Info("Rating cancelled.");
  // A dialog that is not this rating's is left open.
  if (PopupManager* popups = PopupManager::Instance(); popups && DialogIsOurs()) popups->HidePopup();
  dialog_ = {};
}

void EditorRateTool::Update() {
  if (!Rating()) return;
  // The dialog is what keeps the layout still; without it the answer would be about a board
  // the designer may have changed.
  if (!DialogIsOurs()) return Cancel();
  // Poll is what reads the child's output, so it has to come before gamesDone is looked at. A
  // finished job goes straight to its answer, even within the progress delay.
  if (job_->Poll() != RatingProcess::State::Running) return ShowOutcome();
  // The message is touched only when the count has changed, not on every frame.
  if (Time::realtimeSinceStartup() - startedAt_ < kProgressAfter || job_->gamesDone() == shownDone_) return;
  shownDone_ = job_->gamesDone();
  if (PopupManager* popups = PopupManager::Instance())
    if (PopupHandler* h = popups->popupHandler.get()) h->SetMessage(CountText(shownDone_, job_->games()));
}

void EditorRateTool::ShowOutcome() {
  PopupManager* popups = PopupManager::Instance();
  // Must be worked out before dialog_ is cleared, because DialogIsOurs compares against it.
  PopupHandler* h = popups && DialogIsOurs() ? popups->popupHandler.get() : nullptr;
  dialog_ = {};
  active_ = false;
  std::string heading = kRatingHeading, msg;
  if (job_->state() == RatingProcess::State::Done) {
    msg = ResultText(job_->wins(), job_->games(), job_->medianShots());
    Log::Info(msg);
  } else {
    heading = "ERROR";
    msg = "The level could not be rated: " + job_->error() + ".";
    Log::Error(msg);
  }
  // With no handler to fill, the answer goes through a dialog request of its own.
  if (!h) return ShowDialog(heading, msg);
  // The open dialog turns into the answer rather than popping again.
  h->SetHeading(heading);
  h->SetMessage(msg);
  // The dialog was opened with CANCEL alone. Its hidden positive button therefore gets a text, an
  // action and an explicit show, and CANCEL goes because there is nothing left to cancel.
  h->SetPositiveBtnTxt("OK");
  h->SetPositiveBtnAction([] {
    if (PopupManager* p = PopupManager::Instance()) p->HidePopup();
  });
  h->ShowPositiveBtn();
  h->HideNegativeBtn();
}

// The window sleeps through frames that change nothing; the child's lines arrive unseen.
void EditorRateTool::OnEnable() {
  // Zero means not registered; the test keeps a repeated enable from adding a second source.
  if (dueSource_ != 0) return;
  Ref<EditorRateTool> self(this);
  // Asks for a frame within 0.05 s while rating; otherwise the time is so far off that the tool
  // causes no frames.
  dueSource_ = Engine::Get().AddDueSource([self] { return self && self->active_ ? kPollEvery : 1e300; });
}

void EditorRateTool::OnDisable() {
  // At shutdown the engine may be gone before this component is disabled.
  if (dueSource_ != 0 && Engine::Exists()) Engine::Get().RemoveDueSource(dueSource_);
  dueSource_ = 0;
}

// The child must not go on playing for a tool that no longer exists.
void EditorRateTool::OnDestroy() {
  if (job_) job_->Cancel();
}

// Only polls and sleeps; it shows nothing. active_ stays set, so the next Update finds the final
// state and shows the outcome. When the limit runs out the rating simply continues, and without a
// job the call returns at once.
void EditorRateTool::WaitForEnd(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (job_ && job_->Poll() == RatingProcess::State::Running && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void EditorRateTool::RegisterScriptCommands() {
  // A scripted run is paced by its frame count, not by the clock on the wall: the script
  // waits here until the rating has ended, and the next frame shows the answer.
  Script::RegisterCommand("awaitrating", 0, 0, [](const ScriptEvent&, std::string&) {
    if (!Engine::Exists()) return true;
    for (EditorRateTool* tool : Engine::Get().FindObjectsOfType<EditorRateTool>()) tool->WaitForEnd(120);
    return true;
  });
}

}  // namespace bubble
