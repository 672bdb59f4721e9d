#pragma once
// The puzzle win panel: restart, or go on to the next level.
#include "ui/GameWinUI.h"

namespace bubble {

class GameWinUILevel : public GameWinUI {
 public:
  eng::Ref<eng::Button> nextLevelBtn;  // set with the scene
  void SetNextLvlBtnAction(Action action);
};

}  // namespace bubble
