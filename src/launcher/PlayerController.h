#pragma once
// The launcher: turns the player's touches into its angle, shows the aim guide while a finger
// is down and fires when the finger is lifted with the aim in range. It sits on the board's
// `player` object, whose rotation gives the shot's direction. Beside touch it takes the
// player's intents (turn, fire) from keys and a pad, and on the desktop aims at a hovering mouse.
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
  int guideFinger = -1;       // the touch whose aim drew the guide, -1 none

  // Steady turning with keys or a pad, in degrees per second of game time.
  float turnSpeed = 60;
  float fineTurnSpeed = 20;
  // What aims when no finger is down: nothing yet, the turning intents, or the hovering mouse.
  // Either keeps the guide shown whenever the launcher may shoot.
  enum class AimSource { None, Steer, Hover };
  AimSource aimSource = AimSource::None;

  void Awake() override;
  void Update() override;

  // The launcher angle (0 up, positive to the left) towards a world point, before clamping.
  float RawAngleTowards(eng::Vec2 worldPoint) const;

 private:
  void Aim(const eng::Touch& touch);
  void AimAt(eng::Vec2 screenPoint);
  // Keys, pad and hover, once a frame before the touches; false when they fired.
  bool SteerAndHover();
  bool HoverInRange() const;
  void ShowGuide();
  void Release();
  // The touch that drew the guide has ended away from the board: the guide goes too.
  void DropGuideOf(int fingerId);
  void Fire();
  void PlayAnim(const eng::AnimationClipPtr& clip);
  void RegisterDumpSection();
};

}  // namespace bubble
