#pragma once
// The editor's Rate button: the solver plays the layout on the board 20 times, in a child
// process (see RatingProcess), while the dialog shows how far it has got and offers to
// cancel. The open dialog keeps the board from being edited; closing it ends the rating.
// The answer: "Cleared in W of 20 games, about S shots."
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "solver/RatingProcess.h"

namespace bubble {

class LevelEditor;

class EditorRateTool : public eng::Component {
 public:
  static constexpr int32_t kGames = 20;
  // Faster ratings show their answer without a count first.
  static constexpr double kProgressAfter = 0.25;
  // An idle window still looks at the child this often while it rates.
  static constexpr double kPollEvery = 0.05;

  // Set with the scene.
  eng::Ref<LevelEditor> levelEditor;
  std::string executable;  // the rating binary; the running one when empty

  void RateBtn_OnClick();
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  // From the click until the answer is shown (or the rating is cancelled).
  bool Rating() const { return active_; }
  // Scripted runs: waits (up to the limit, in real seconds) for a running rating to end.
  void WaitForEnd(double seconds);
  // "Cleared in 17 of 20 games, about 12 shots."
  static std::string ResultText(int32_t wins, int32_t games, int32_t shots);
  // The script command "awaitrating".
  static void RegisterScriptCommands();

 private:
  bool DialogIsOurs() const;
  void Cancel();
  void ShowOutcome();

  std::unique_ptr<RatingProcess> job_;
  eng::Ref<eng::GameObject> dialog_;
  bool active_ = false;
  int dueSource_ = 0;
  double startedAt_ = 0;
  int32_t shownDone_ = -1;
};

}  // namespace bubble
