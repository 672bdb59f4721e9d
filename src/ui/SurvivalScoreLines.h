#pragma once
// The lines both survival end panels show under their title: this game's score, the best, and
// "NEW BEST!" beside the best when this game set it. Not a component: a part of the panel.
#include <cstdint>

#include "platform/ui/Graphic.h"

namespace bubble {

class SurvivalScoreLines {
 public:
  eng::Ref<eng::UIText> scoreTxt;      // set with the scene
  eng::Ref<eng::UIText> bestScoreTxt;  // set with the scene
  eng::Ref<eng::UIText> newBestTxt;    // set with the scene; hidden until earned

  void SetScore(int32_t score);
  void SetBestScore(int32_t bestScore);
  void MarkNewBest(bool isNew);
};

}  // namespace bubble
