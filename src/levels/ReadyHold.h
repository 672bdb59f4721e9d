#pragma once
// The part of a play scene that holds the game still while the catalogue's ready effect shows
// (the HUD: it knows the board and whether the player has opened the pause panel meanwhile).
// The catalogue finds every one when the effect starts; the hold lasts the effect's two waits.
#include "platform/core/GameObject.h"

namespace bubble {

class ReadyHold : public eng::Component {
 public:
  // Real seconds from the scene's start to the banner, and from the banner to the game.
  static constexpr double kBannerDelay = 0.5;
  static constexpr double kBannerTime = 1.5;

  virtual void HoldForReady() = 0;
};

}  // namespace bubble
