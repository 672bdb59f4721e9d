/*
 * Fills in the score lines of a survival end panel, skipping score texts the scene has not set,
 * and shows the record mark on request.
 */
#include "ui/SurvivalScoreLines.h"

#include <string>

#include "services/PanelPattern.h"

namespace bubble {

void SurvivalScoreLines::SetScore(int32_t score) {
  if (scoreTxt) scoreTxt->text = "Score: " + std::to_string(score);
}

void SurvivalScoreLines::SetBestScore(int32_t bestScore) {
  if (bestScoreTxt) bestScoreTxt->text = "Best: " + std::to_string(bestScore);
}

void SurvivalScoreLines::MarkNewBest(bool isNew) { panel::ShowIf(newBestTxt.get(), isNew); }

}  // namespace bubble
