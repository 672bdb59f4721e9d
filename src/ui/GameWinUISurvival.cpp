/*
 * Writes a score and a best score into their labels; a label that is not set is skipped.
 */
#include "ui/GameWinUISurvival.h"

#include <string>

namespace bubble {

void GameWinUISurvival::SetScore(int32_t score) {
  if (scoreTxt) scoreTxt->text = "Score: " + std::to_string(score);
}

void GameWinUISurvival::SetBestScore(int32_t bestScore) {
  if (bestScoreTxt) bestScoreTxt->text = "Best: " + std::to_string(bestScore);
}

}  // namespace bubble
