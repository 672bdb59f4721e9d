#pragma once
// Pure helpers shared by the board and the launcher: sizes of sprites and colliders, and
// the circle test of the shot's flight and the launcher's angle helpers.
#include "platform/core/GameObject.h"

namespace bubble {

class BoardMath {
 public:
  // World size of the object's sprite renderer bounds; 0 without a renderer.
  static float GetWidthByRenderer(const eng::GameObject* obj);
  static float GetHeightByRenderer(const eng::GameObject* obj);
  // x size of the object's box collider times its local x scale; 0 without a collider.
  static float GetWidthByBoxCollider(const eng::GameObject* obj);

  // The same measures of a template: it is built into a switched-off probe object, so none
  // of its components wake up, and the probe is removed at the end of the frame.
  static float GetWidthByRenderer(const eng::Template& t);
  static float GetHeightByRenderer(const eng::Template& t);
  static float GetWidthByBoxCollider(const eng::Template& t);

  // True when the circles meet or touch: squared distances, no square root, because the
  // flight asks this for every occupied cell in every step.
  static bool DoCirclesIntersect(float x1, float y1, float r1, float x2, float y2, float r2) {
    const float dx = x1 - x2, dy = y1 - y2, r = r1 + r2;
    return dx * dx + dy * dy <= r * r;
  }

  // Degrees. An angle inside [min, max] is kept (after one turn of the circle where that brings
  // it inside); any other gives the bound nearer to it around the circle, ties to max.
  static float ClampAngle(float angle, float min, float max);
  static float RadToDeg(float angle) { return angle * 57.29578f; }
};

}  // namespace bubble
