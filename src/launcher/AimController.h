#pragma once
// The dotted aim guide: the path the shot will fly, straight to the first bubble or the top
// wall and mirrored at the side walls, for a set number of bounces. The path is the board's own
// trace of the shot (the flight, the landing ghost and the planner follow the same one), so the
// guide ends where the shot stops. The dots come from a pool and show the bubble ready to fire.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace bubble {

class BubbleShooterBase;
class LandingPreview;
class ObjectPooler;

class AimController : public eng::Component {
 public:
  // How far the guide runs straight out on a board whose shots never stop (no walls).
  static constexpr float kSweepDistance = 50.0f;
  static constexpr int32_t kMinDensity = 1;
  static constexpr int32_t kMaxDensity = 10;

  int32_t maxReflections = 1;
  int32_t aimSegmentsDensity = 4;  // dots per world unit; set with the scene (1 to 10)
  float lastReflectionLength = 2.0f;
  eng::Ref<ObjectPooler> aimSegmentsPooler;
  eng::Ref<eng::GameObject> aimTransform;  // the guide runs along its up (it turns with the launcher)
  // Corners of the guide: where the shot leaves, each bounce it shows, and its end. The board
  // is flat, so they are kept as 2D points (z is always 0).
  std::vector<eng::Vec2> aimPoints;
  std::vector<eng::Ref<eng::GameObject>> aimSegments;
 private:
  std::vector<eng::Ref<eng::GameObject>> reusable_;  // the last guide's dots, while drawing the next
  size_t reused_ = 0;

 public:
  // The ghost in the cell the shot will take; it goes away whenever the guide does.
  eng::Ref<LandingPreview> landingPreview;

  void Awake() override;

  // Redraws the guide along the guide's own heading.
  void ShowAim(const BubbleShooterBase& board, const eng::SpritePtr& aimSegmentSprite);
  // Redraws the guide for a shot at launcher angle `degrees` (0 straight up, positive to the
  // left), whichever way the launcher points: a hint can show an aim of its own.
  void ShowAimAt(const BubbleShooterBase& board, float degrees, const eng::SpritePtr& aimSegmentSprite);
  // The guide's corners for a shot at launcher angle `degrees` on the board as it stands: the
  // shot's path up to its end or its (maxReflections + 1)-th leg, whichever comes first.
  std::vector<eng::Vec2> AimPathAt(const BubbleShooterBase& board, float degrees) const;
  void DrawAim(const std::vector<eng::Vec2>& points, const eng::SpritePtr& aimSegmentSprite);
  void ClearAimSegments();
  void HideAim() { ClearAimSegments(); }

 private:
  void DrawLeg(eng::Vec2 start, eng::Vec2 end, const eng::SpritePtr& aimSegmentSprite);
  void RegisterDumpSection();
};

}  // namespace bubble
