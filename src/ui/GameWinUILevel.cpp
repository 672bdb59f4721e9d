/*
 * Wires the next-level button, or swaps it for a line of text that tells the shot count.
 */
#include "ui/GameWinUILevel.h"

#include <string>

#include "ui/PanelPattern.h"

namespace bubble {

void GameWinUILevel::SetNextLvlBtnAction(Action action) { panel::SetOnlyAction(nextLevelBtn.get(), std::move(action)); }

void GameWinUILevel::ShowFileResult(int32_t shots) {
  // Done before the text check, so the button goes even without a result text.
  if (eng::Button* next = nextLevelBtn.get()) next->gameObject()->SetActive(false);
  eng::UIText* t = fileResultTxt.get();
  if (!t) return;
  t->text = "Cleared in " + std::to_string(shots) + (shots == 1 ? " shot." : " shots.");
  t->gameObject()->SetActive(true);
}

}  // namespace bubble
