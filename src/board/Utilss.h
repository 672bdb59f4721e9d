#pragma once
// Pure helpers shared by the board and the launcher: sizes of sprites and colliders.
#include "platform/core/GameObject.h"

namespace bubble {

class Utilss {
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
};

}  // namespace bubble
