#pragma once
// Jiggles an object around its place while a condition holds, then puts it back exactly.
// The board uses it for the warning shake before the board moves down or gains a row.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace bubble {

class ObjectShaker : public eng::Component {
 public:
  // Starts the shake task on this shaker; its first step runs before the call returns.
  void Shake(eng::Ref<eng::GameObject> objToShake, std::function<bool()> until, float amount, int interval,
             std::function<void()> postShakeAction);
  // The shake task itself, for callers that start it on a shaker of their choice. Tasks start
  // eagerly, so its first step has run when this returns: hand it to StartTask at once.
  eng::Task ShakeCoroutine(eng::Ref<eng::GameObject> objToShake, std::function<bool()> until, float amount,
                           int interval, std::function<void()> postShakeAction);
  // Ends every shake at once and puts each shaken object back where it was before its shake;
  // no post-shake action runs.
  void StopShaking();

 private:
  // Where each running shake found its object, oldest first.
  std::vector<std::pair<eng::Ref<eng::GameObject>, eng::Vec2>> restPositions;
};

}  // namespace bubble
