#pragma once
// The launcher: turns the player's touches into its angle, shows the aim guide while a finger
// is down and fires when the finger is lifted with the aim in range. It sits on the board's
// `player` object, whose rotation gives the shot's direction.
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace bubble {

class AimController;
class BubbleShooterBase;

class PlayerController : public eng::Component {
 public:
  // Set with the scene.
  float maxPlayerRotation = 70;  // degrees either side of straight up
  eng::Ref<AimController> aimController;
  eng::AnimationClipPtr cannonPressAnim;
  eng::AnimationClipPtr cannonReleaseAnim;
  eng::AnimationClipPtr cannonFireAnim;
  eng::AudioClipPtr shootSound;

  // Taken at creation.
  eng::Ref<BubbleShooterBase> bubbleShooterBase;
  eng::Ref<eng::Animation> playerAnim;
  eng::Ref<eng::AudioSource> playerAudio;

  bool frameSkipped = false;  // the press animation has played for the current touch
  bool canShoot = false;      // the last aim of the current touch was in range

  void Awake() override;
  void Update() override;

  // The launcher angle (0 up, positive to the left) towards a world point, before clamping.
  float RawAngleTowards(eng::Vec2 worldPoint) const;

 private:
  void Aim(const eng::Touch& touch);
  void Release();
  void Fire();
  void PlayAnim(const eng::AnimationClipPtr& clip);
  void RegisterDumpSection();
};

}  // namespace bubble
