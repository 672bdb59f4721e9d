#pragma once
// The survival variant also shows the run's score and the best score.
#include <cstdint>

#include "platform/ui/Graphic.h"
#include "ui/GameOverUI.h"

namespace bubble {

class GameOverUISurvival : public GameOverUI {
 public:
  eng::Ref<eng::UIText> scoreTxt;      // set with the scene
  eng::Ref<eng::UIText> bestScoreTxt;  // set with the scene
  void SetScore(int32_t score);
  void SetBestScore(int32_t bestScore);
};

}  // namespace bubble
