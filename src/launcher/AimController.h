#pragma once
// The dotted aim guide: a bubble-sized circle swept from the launcher's mouth through the
// board's colliders, straight to the first bubble or the top wall, mirrored at the side walls.
// The dots come from a pool and show the bubble ready to fire.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Texture.h"

namespace bubble {

class LandingPreview;
class ObjectPooler;

class AimController : public eng::Component {
 public:
  // How far one sweep looks; the walls enclose the board well within it.
  static constexpr float kSweepDistance = 50.0f;
  static constexpr int32_t kMinDensity = 1;
  static constexpr int32_t kMaxDensity = 10;

  int32_t maxReflections = 1;
  int32_t aimSegmentsDensity = 4;  // dots per world unit; set with the scene (1 to 10)
  float lastReflectionLength = 2.0f;
  eng::Ref<ObjectPooler> aimSegmentsPooler;
  eng::Ref<eng::GameObject> aimTransform;  // the guide starts here and runs along its up
  eng::Vec2 rayOrigin;
  eng::Vec2 rayDirection;
  eng::RaycastHit2D aimHit;  // the latest sweep; its collider is valid during ShowAim only
  // Corners of the guide. The board is flat, so they are kept as 2D points (z is always 0).
  std::vector<eng::Vec2> aimPoints;
  std::vector<eng::Ref<eng::GameObject>> aimSegments;
 private:
  std::vector<eng::Ref<eng::GameObject>> reusable_;  // the last guide's dots, while drawing the next
  size_t reused_ = 0;

 public:
  // The ghost in the cell the shot will take; it goes away whenever the guide does.
  eng::Ref<LandingPreview> landingPreview;

  void Awake() override;

  void ShowAim(float bubbleRadius, const eng::SpritePtr& aimSegmentSprite);
  void DrawAim(const std::vector<eng::Vec2>& points, const eng::SpritePtr& aimSegmentSprite);
  void ClearAimSegments();
  void HideAim() { ClearAimSegments(); }

 private:
  void DrawLeg(eng::Vec2 start, eng::Vec2 end, const eng::SpritePtr& aimSegmentSprite);
  void RegisterDumpSection();
};

}  // namespace bubble
