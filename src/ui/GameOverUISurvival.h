#pragma once
// The survival variant also shows the run's score and the best score.
#include <cstdint>

#include "platform/ui/Graphic.h"
#include "ui/PanelPattern.h"
#include "ui/GameOverUI.h"

namespace bubble {

class GameOverUISurvival : public GameOverUI {
 public:
  eng::Ref<eng::UIText> scoreTxt;      // set with the scene
  eng::Ref<eng::UIText> bestScoreTxt;  // set with the scene
  void SetScore(int32_t score);
  void SetBestScore(int32_t bestScore);
  eng::Ref<eng::UIText> newBestTxt;  // set with the scene: "NEW BEST!" beside the best
  // Shows the mark when this game's score became the new best.
  void MarkNewBest(bool isNew) { panel::ShowIf(newBestTxt.get(), isNew); }
};

}  // namespace bubble
