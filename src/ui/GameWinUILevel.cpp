#include "ui/GameWinUILevel.h"

#include "ui/PanelPattern.h"

namespace bubble {

void GameWinUILevel::SetNextLvlBtnAction(Action action) { panel::SetOnlyAction(nextLevelBtn.get(), std::move(action)); }

}  // namespace bubble
