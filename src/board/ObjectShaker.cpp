#include "board/ObjectShaker.h"

#include <algorithm>

#include "platform/anim/Motion.h"
#include "platform/core/Random.h"

namespace bubble {

using namespace eng;

void ObjectShaker::Shake(Ref<GameObject> objToShake, std::function<bool()> until, float amount, int interval,
                         std::function<void()> postShakeAction) {
  StartTask(ShakeCoroutine(objToShake, std::move(until), amount, interval, std::move(postShakeAction)));
}

Task ObjectShaker::ShakeCoroutine(Ref<GameObject> objToShake, std::function<bool()> until, float amount,
                                  int interval, std::function<void()> postShakeAction) {
  if (!objToShake) co_return;
  const Vec2 remembered = objToShake->transform().position();
  restPositions.emplace_back(objToShake, remembered);
  // An interval below one fixed step would re-test the condition within the same frame for
  // ever; one step is the shortest pace that lets the frame end.
  const int steps = std::max(1, interval);
  while (until && until()) {
    // Each offset is taken from the remembered spot, never from the previous offset. With
    // reduced motion the board stays still; the offset is drawn all the same, so that the
    // random numbers (and so the bubbles to come) are the ones of a shaking game.
    const Vec2 offset = Random::InsideUnitCircle() * amount;
    objToShake->transform().SetPosition(Motion::Reduced() ? remembered : remembered + offset);
    co_await WaitForFixedSteps{steps};
    if (!objToShake) break;
  }
  for (auto it = restPositions.begin(); it != restPositions.end(); ++it)
    if (it->first == objToShake && it->second == remembered) {
      restPositions.erase(it);
      break;
    }
  if (!objToShake) co_return;
  objToShake->transform().SetPosition(remembered);
  if (postShakeAction) postShakeAction();
}

void ObjectShaker::StopShaking() {
  StopAllTasks();
  // Newest first, so an object shaken twice ends where the first shake found it.
  for (auto it = restPositions.rbegin(); it != restPositions.rend(); ++it)
    if (GameObject* o = it->first.get()) o->transform().SetPosition(it->second);
  restPositions.clear();
}

}  // namespace bubble
