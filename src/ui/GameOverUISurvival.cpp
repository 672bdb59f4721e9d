/*
 * Writes each score behind a fixed prefix, so 1200 reads "Score: 1200"; a label that is not set is
 * skipped.
 */
#include "ui/GameOverUISurvival.h"

#include <string>

namespace bubble {

void GameOverUISurvival::SetScore(int32_t score) {
  if (scoreTxt) scoreTxt->text = "Score: " + std::to_string(score);
}

void GameOverUISurvival::SetBestScore(int32_t bestScore) {
  if (bestScoreTxt) bestScoreTxt->text = "Best: " + std::to_string(bestScore);
}

}  // namespace bubble
