#pragma once
// The launcher's authored pieces: the cannon (a fixed base and a barrel that turns), its
// press, release and fire clips and shot sound, the aim guide with its dot pool, and the
// function that puts all of it next to a board built by BuildBoardScene.
#include <cstdint>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"

namespace bubble {

class BubbleShooterBase;
class PlayerController;

namespace launcherscene {
// The cannon art at this density is about two bubbles wide.
constexpr float kLauncherPixelsPerUnit = 170.0f;
// Guide dots are the ready bubble's own sprite at this scale, so colour-blind players see its glyph.
constexpr float kDotScale = 0.3f;
constexpr int32_t kDotsPerUnit = 4;
constexpr int32_t kDotPoolSize = 50;  // a full-height aim with a bounce; grows if ever short
constexpr float kMaxRotation = 70.0f;
}  // namespace launcherscene

// The barrel squashes while a finger is down, springs back on release and kicks back on fire.
// They animate the "Barrel" child of the launcher object.
eng::AnimationClipPtr CannonPressClip();
eng::AnimationClipPtr CannonReleaseClip();
eng::AnimationClipPtr CannonFireClip();
eng::AudioClipPtr ShootSound();

// One guide dot: the aim dot sprite (replaced by the ready bubble's sprite while aiming).
eng::Template AimDotTemplate();

struct LauncherSceneOptions {
  int32_t dotPoolSize = launcherscene::kDotPoolSize;
  bool dotPoolGrows = true;
  int32_t maxReflections = 1;
};

// Adds the cannon at the board's launcher spot, the guide on it and the dot pool, replaces
// the board's stand-in `player` by the cannon and returns its controller (awake, ready to aim).
PlayerController* AddLauncherToBoard(BubbleShooterBase* board, const LauncherSceneOptions& options = {});

}  // namespace bubble
