#pragma once
// The puzzle win panel: restart, or go on to the next level. It shows what the clear earned:
// the score and up to three stars, which fill in one after another once the panel is up.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Task.h"
#include "platform/ui/Graphic.h"
#include "ui/GamePanel.h"

namespace bubble {

class GameWinUILevel : public GameWinUI {
 public:
  eng::Ref<eng::Button> nextLevelBtn;  // set with the scene
  eng::Ref<eng::UIText> fileResultTxt;  // set with the scene; shown in the next button's place
  eng::Ref<eng::UIText> scoreTxt;       // set with the scene
  eng::Ref<eng::UIText> newBestTxt;     // set with the scene: "NEW BEST!", hidden until earned
  eng::Ref<eng::UIText> hintNoteTxt;    // set with the scene: why a hinted clear has fewer stars
  std::vector<eng::Ref<eng::GameObject>> starFills;  // set with the scene: the full stars, left to right
  eng::AudioClipPtr starSound;                       // set with the scene

  void SetNextLvlBtnAction(Action action);
  // A designer's level file has no next level: the panel says how many shots cleared it
  // where the next-level button would be.
  void ShowFileResult(int32_t shots);
  // What this clear earned, given before the panel shows: "Score: N" and `stars` (1 to 3)
  // stars, filled one by one with a sound each once the panel is up.
  void ShowResult(int32_t score, int32_t stars);
  int32_t StarsShown() const { return starsShown; }
  // This clear beat the level's best (stars, score or shots).
  void ShowNewBest();
  // This clear came after a hint, which caps its stars.
  void ShowHintNote();
  static constexpr const char* kHintNote = "At most 2 stars after a hint";
  static constexpr const char* kNewBest = "NEW BEST!";

 private:
  eng::Task FillStarsCo(int32_t stars);
  int32_t starsShown = 0;
};

}  // namespace bubble
