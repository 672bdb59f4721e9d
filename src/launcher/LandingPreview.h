#pragma once
// The landing preview: a faint ghost of the ready bubble, glyph and all, in the cell the shot
// would take if fired now. It asks the board for the shot's whole path and the cell it snaps
// to, the very computations the fired shot goes through, so the ghost and the result agree.
// The aim guide draws the same path. The launcher shows the ghost with the guide; the guide's
// clearing hides it.
#include <optional>
#include <vector>

#include "board/Index2D.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace bubble {

class BubbleShooterBase;

class LandingPreview : public eng::Component {
 public:
  float ghostAlpha = 0.5f;
  eng::Ref<eng::GameObject> ghost;  // set with the scene: an object with a sprite renderer

  // Where a shot fired now leaves from.
  static eng::Vec2 ShotStart(const BubbleShooterBase& board);
  // The path of a shot fired now at launcher angle `degrees` (0 straight up, positive to the
  // left): where it leaves, each wall bounce, and where it stops; empty when it never stops.
  static std::vector<eng::Vec2> PredictPath(const BubbleShooterBase& board, float degrees);
  // The cell a shot fired now along the launcher would take; none when it would be lost down
  // a full column or never stop.
  static std::optional<Index2D> PredictLanding(const BubbleShooterBase& board);

  void Show(const BubbleShooterBase& board, const eng::SpritePtr& sprite);
  void Hide();
  // The cell the ghost stands in, while shown.
  const std::optional<Index2D>& shownCell() const { return shown_; }

 private:
  std::optional<Index2D> shown_;
};

}  // namespace bubble
