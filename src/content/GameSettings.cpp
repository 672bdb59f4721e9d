#include "content/GameSettings.h"

namespace bubble {

std::shared_ptr<const BubbleShooterSettings> GameSettingsAsset() {
  static const auto asset = [] {
    auto s = std::make_shared<BubbleShooterSettings>();
    // Survival: a new row every 5 moves keeps an 8-wide board under steady pressure without
    // burying a player who clears a group every other shot.
    s->addBubblesAfter = 5;
    // Puzzle: the board shakes on the 5th move and drops a row on the first miss from the 6th,
    // so a careless level loses about a row per six shots of its 12.
    s->shiftBubblesAfter = 6;
    // No advertising network in this build: the identifiers stay empty.
    return std::shared_ptr<const BubbleShooterSettings>(std::move(s));
  }();
  return asset;
}

}  // namespace bubble
