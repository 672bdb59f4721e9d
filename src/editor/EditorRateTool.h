#pragma once
// The editor's Rate button: a careful player (the person model) and the solver each play the
// layout on the board 20 times, in solver games played between the editor's frames (see
// RatingRun), while the dialog shows how far they have got and offers to cancel. The open dialog keeps
// the board from being edited; closing it ends the rating.
// The answer: "A careful player clears it in W of 20 games, about S shots;" and on a line of
// its own "the solver in W2 of 20."
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "solver/PersonModel.h"
#include "rating/RatingRun.h"

namespace bubble {

class LevelEditor;

class EditorRateTool : public eng::Component {
 public:
  static constexpr int32_t kGames = 20;
  // Faster ratings show their answer without a count first.
  static constexpr double kProgressAfter = 0.25;
  // Wall time a frame gives the rating, both players together: the editor stays responsive
  // and the answer comes within a few seconds.
  static constexpr double kSliceSeconds = 0.012;

  // Set with the scene.
  eng::Ref<LevelEditor> levelEditor;

  void RateBtn_OnClick();
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  // From the click until the answer is shown (or the rating is cancelled).
  bool Rating() const { return active_; }
  // Scripted runs: rates on (up to the limit, in real seconds) until the rating has ended.
  void WaitForEnd(double seconds);
  // What each player made of the layout.
  struct Outcome {
    int32_t wins = 0, games = 0, shots = 0, fewestLeft = 0;
  };
  // "A careful player clears it in 17 of 20 games, about 12 shots;\nthe solver in 20 of 20.":
  // a line for each player, as the two do not fit the dialog's width on one; a player with no
  // win says so with the best try's bubbles left.
  static std::string ResultText(const Outcome& person, const Outcome& solver);
  // The script command "awaitrating".
  static void RegisterScriptCommands();

 private:
  bool DialogIsOurs() const;
  void Cancel();
  void ShowOutcome();

  static Outcome OutcomeOf(const RatingRun& job);
  void Advance(double seconds);
  bool Running() const;

  std::unique_ptr<RatingRun> person_, solver_;
  eng::Ref<eng::GameObject> dialog_;
  bool active_ = false;
  int dueSource_ = 0;
  double startedAt_ = 0;
  int32_t shownDone_ = -1;
};

}  // namespace bubble
