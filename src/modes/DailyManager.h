#pragma once
// The daily puzzle's rules: the puzzle rules on the day's board (the same on every device),
// with stars by the day's own thresholds, no next level, and the day's best stars kept for
// the streak. The board comes from a search that plays games with the person model; it runs
// one game a frame while the scene says it is preparing, and the board it chose is kept on
// this device so that the day opens at once the next time.
#include <cstdint>
#include <functional>

#include "levelgen/DailyDate.h"
#include "modes/LevelManager.h"
#include "platform/ui/Graphic.h"
#include "services/Progress.h"

namespace bubble {

// One step of the day's search (one game); true, with `out` filled, once the board is chosen
// (a candidate below 0: the search failed, and said why in the log).
using DailySearch = std::function<bool(const levelgen::DailyDate& day, DailyBoardFacts& out)>;

class DailyManager : public LevelManager {
 public:
  // Set with the scene.
  DailySearch searchStep;
  eng::Ref<eng::UIText> preparingTxt;  // shown while the search runs, and says so if it fails
  static constexpr const char* kPreparing = "Preparing today's puzzle...";
  static constexpr const char* kFailed = "Today's puzzle could not be prepared.";

  levelgen::DailyDate day;  // today (or the --date), read at start
  bool IsDealt() const { return dealt; }
  const DailyBoardFacts& Board() const { return board; }

  void Update() override;
  void OnDisable() override;

 protected:
  const char* RulesName() const override { return "DailyManager"; }
  const char* SceneName() const override { return "daily"; }
  void StartGame() override;
  Action Replay() const override;
  void KeepWin() override {}
  void FillWinPanel(BubbleShooterBase& board) override;

 private:
  void Deal();
  void StopWaking();

  DailyBoardFacts board;
  bool searching = false;
  bool searched = false;  // the board came from a search this time, not from the kept one
  int dueSource = 0;
  bool dealt = false;
};

}  // namespace bubble
