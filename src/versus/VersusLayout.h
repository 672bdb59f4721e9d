#pragma once
// How a versus match fills the screen. In a landscape output the surface widens so that both
// boards stand side by side at the full height; in a portrait one the surface keeps the
// phone's shape, the first person's board fills it, and the other board shows as a live
// miniature in the band above it. A resize switches between the two at the next frame.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "versus/VersusMatch.h"

namespace eng {
class Camera;
}

namespace bubble {

// Draws a board small, straight from its cells: the grid, the launcher's two bubbles and the
// losing line, inside a dark frame. Its object's place is the frame's centre (world units).
class BoardMiniature : public eng::Component {
 public:
  BoardMiniature() { wantsRender_ = true; }
  eng::Ref<BubbleShooterBase> board;
  float scale = 0.3f;
  void Render(eng::RenderContext& ctx) override;
};

class VersusLayout : public eng::Component {
 public:
  // The boards' middles, in world x.
  static constexpr float kBoardCentre = 3.1f;
  // Landscape: the surface wide enough for both boards and their walls.
  static constexpr float kLandscapeWidth = 2100;
  static constexpr float kLandscapeSize = 5.6f, kLandscapeY = 0.3f;
  // Portrait: the band above the board for the HUD and the miniature.
  static constexpr float kPortraitSize = 5.8f, kPortraitY = 0.5f;

  eng::Ref<VersusMatch> match;
  eng::Ref<BoardMiniature> miniature;
  int32_t mainSide = 0;  // the board the portrait layout shows large

  bool Landscape() const { return landscape_; }
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool landscape_ = false;
  bool laidOut_ = false;
};

}  // namespace bubble
