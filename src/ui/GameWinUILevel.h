#pragma once
// The puzzle win panel: restart, or go on to the next level.
#include <cstdint>

#include "platform/ui/Graphic.h"
#include "ui/GameWinUI.h"

namespace bubble {

class GameWinUILevel : public GameWinUI {
 public:
  eng::Ref<eng::Button> nextLevelBtn;  // set with the scene
  eng::Ref<eng::UIText> fileResultTxt;  // set with the scene; shown in the next button's place
  void SetNextLvlBtnAction(Action action);
  // A designer's level file has no next level: the panel says how many shots cleared it
  // where the next-level button would be.
  void ShowFileResult(int32_t shots);
};

}  // namespace bubble
