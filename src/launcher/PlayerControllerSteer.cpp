// The launcher's controls beside touch: the turning and firing intents of keys and a pad, and
// aiming at the mouse while it hovers over the board on the desktop.
#include <algorithm>

#include "board/BubbleShooterBase.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/input/Actions.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace bubble {

using namespace eng;

bool PlayerController::HoverInRange() const {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const float a = RawAngleTowards(cam->ScreenToWorldPoint(Input::mousePosition()));
  return a >= -maxPlayerRotation && a <= maxPlayerRotation;
}

bool PlayerController::SteerAndHover() {
  if (const float turn = Actions::Turn(hand); turn != 0) {
    aimSource = AimSource::Steer;
    hasKeptShot = false;  // turning anew replaces a kept shot
    const float speed = Actions::Fine() ? fineTurnSpeed : turnSpeed;
    const float r = transform().rotation() + turn * speed * Time::inputDeltaTime();
    transform().SetRotation(std::clamp(r, -maxPlayerRotation, maxPlayerRotation));
  }
  // Only a mouse that moves with no button held hovers: a held button is the drag (finger 0),
  // and a mouse left resting does not take the aim back from the keys.
  const bool fingerDown = Input::touchCount() > 0;
  if (!Input::touchSupported() && Input::mouseMoved() && !Input::GetMouseButton(0) && !fingerDown &&
      hand != Actions::Hand::Right)
    aimSource = AimSource::Hover;

  switch (aimSource) {
    case AimSource::None:
      break;
    case AimSource::Steer:
      ShowGuide();
      canShoot = true;  // turning keeps the launcher within its range
      break;
    case AimSource::Hover:
      if (fingerDown) break;  // the drag aims this frame
      if (hasKeptShot) break;  // the kept aim holds until the shot has gone
      if (EventSystem::IsPointerOverGameObject(-1) || !HoverInRange()) {
        // Over the pause button or a panel the mouse is the UI's; below the launcher's range
        // (on the way to the bottom of the window) it leaves the launcher where it was.
        if (AimController* aim = aimController.get()) aim->ClearAimSegments();
        canShoot = false;
      } else {
        AimAt(Input::mousePosition());
      }
      break;
  }

  if (!Actions::FireDown(hand)) return true;
  // A key that fires without any aiming yet shoots straight along the launcher as it stands.
  if (aimSource == AimSource::None) canShoot = true;
  if (canShoot) {
    FireOrKeep();
    return false;
  }
  PlayAnim(cannonReleaseAnim);
  return true;
}

}  // namespace bubble
