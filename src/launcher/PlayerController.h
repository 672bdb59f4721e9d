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
#include "platform/input/Actions.h"
#include "platform/input/Input.h"

namespace bubble {

class AimController;
class BubbleShooterBase;
class GameUI;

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
  int swapFinger = -1;        // the touch that began on the next bubble, -1 none

  // Whose input this launcher takes where two people share the device (a versus match): the
  // left hand's keys, the mouse and the touches on the left half of the screen, or the right
  // hand's keys and the touches on the right half; each hand with its pad, if it has one
  // (Actions::SetHandPad). Both: everything, as with one player.
  eng::Actions::Hand hand = eng::Actions::Hand::Both;
  // Which player's launcher this is (0 the first, 1 the second): the scripts' "p2" commands
  // address the second.
  int32_t playerIndex = 0;

  // Steady turning with keys or a pad, in degrees per second of game time.
  float turnSpeed = 60;
  float fineTurnSpeed = 20;
  // What aims when no finger is down: nothing yet, the turning intents, or the hovering mouse.
  // Either keeps the guide shown whenever the launcher may shoot.
  enum class AimSource { None, Steer, Hover };
  AimSource aimSource = AimSource::None;

  // A release (or fire key) while the board is busy is kept and fired as soon as the launcher
  // is ready, at the aim it was given; a new aim replaces it and a pause drops it.
  bool hasKeptShot = false;
  float keptRotation = 0;
  // How near the next bubble a tap must start to swap it, in bubble widths from its centre.
  float swapTapRadius = 0.75f;

  void Awake() override;
  void Update() override;

  // The launcher angle (0 up, positive to the left) towards a world point, before clamping.
  float RawAngleTowards(eng::Vec2 worldPoint) const;
  // Turns to `degrees` (within range) and fires as a release would, or keeps the shot while
  // the board is busy: the hand of a player that is not the input's, such as the computer's.
  void FireAt(float degrees);

 private:
  // A win or game-over panel is up on the HUD that listens to this launcher's board.
  bool EndPanelShown();
  eng::Ref<GameUI> hud;  // that HUD, looked up when needed
  void Aim(const eng::Touch& touch);
  void AimAt(eng::Vec2 screenPoint);
  // Keys, pad and hover, once a frame before the touches; false when they fired.
  bool SteerAndHover();
  bool HoverInRange() const;
  bool BelowLauncher(eng::Vec2 screenPoint) const;
  void ShowGuide();
  void Release();
  // The touch that drew the guide has ended away from the board: the guide goes too.
  void DropGuideOf(int fingerId);
  void Fire();
  // Fire now when the launcher is ready, else keep the shot for when it is.
  void FireOrKeep();
  bool FireKeptShot();
  // Swaps the ready and the next bubble when a tap starts on the next one, or on S, Down or
  // the pad's X; true when the input was a swap (it neither aims nor fires).
  bool TapsNextBubble(const eng::Touch& touch) const;
  // The touch is this launcher's to take (its half of the screen, the mouse for the left hand).
  bool TakesTouch(const eng::Touch& touch) const;
  void Swap();
  void PlayAnim(const eng::AnimationClipPtr& clip);
  void RegisterDumpSection();
};

}  // namespace bubble
