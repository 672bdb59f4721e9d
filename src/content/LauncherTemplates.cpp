#include "content/LauncherTemplates.h"

#include "board/BubbleShooterBase.h"
#include "board/ObjectPooler.h"
#include "content/BoardTemplates.h"
#include "launcher/AimController.h"
#include "launcher/LandingPreview.h"
#include "launcher/PlayerController.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"

namespace bubble {

using namespace eng;
using namespace launcherscene;

namespace {

constexpr float kSquashX = 1.08f, kSquashY = 0.86f;
constexpr float kKickBack = 0.14f;  // world units along the barrel

AnimationClipPtr MakeClip(const char* name, void (*fill)(AnimationClip&)) {
  auto c = std::make_shared<AnimationClip>(name);
  fill(*c);
  return AnimationClipPtr(std::move(c));
}

}  // namespace

AnimationClipPtr CannonPressClip() {
  static const AnimationClipPtr clip = MakeClip("CannonPress", [](AnimationClip& c) {
    c.AddCurve("Barrel", AnimProp::ScaleX, {{0, 1}, {0.08f, kSquashX}}, AnimationCurve::Interp::Smooth);
    c.AddCurve("Barrel", AnimProp::ScaleY, {{0, 1}, {0.08f, kSquashY}}, AnimationCurve::Interp::Smooth);
  });
  return clip;
}

AnimationClipPtr CannonReleaseClip() {
  static const AnimationClipPtr clip = MakeClip("CannonRelease", [](AnimationClip& c) {
    c.AddCurve("Barrel", AnimProp::ScaleX, {{0, kSquashX}, {0.07f, 0.97f}, {0.14f, 1}});
    c.AddCurve("Barrel", AnimProp::ScaleY, {{0, kSquashY}, {0.07f, 1.04f}, {0.14f, 1}});
  });
  return clip;
}

AnimationClipPtr CannonFireClip() {
  static const AnimationClipPtr clip = MakeClip("CannonFire", [](AnimationClip& c) {
    // Out of the squash with a stretch, while the barrel jolts back along its own axis.
    c.AddCurve("Barrel", AnimProp::ScaleX, {{0, kSquashX}, {0.05f, 0.94f}, {0.2f, 1}});
    c.AddCurve("Barrel", AnimProp::ScaleY, {{0, kSquashY}, {0.05f, 1.1f}, {0.2f, 1}});
    c.AddCurve("Barrel", AnimProp::PositionY, {{0, 0}, {0.04f, -kKickBack}, {0.22f, 0}}, AnimationCurve::Interp::Smooth);
  });
  return clip;
}

AudioClipPtr ShootSound() { return LoadAudioClip("sounds/shoot"); }

Template AimDotTemplate() {
  return Template{"AimDot", [](GameObject& root) {
                    root.transform().SetLocalScale({kDotScale, kDotScale});
                    auto* r = root.AddComponent<SpriteRenderer>();
                    // Drawn at a bubble's size before scaling, like the bubble sprites that replace it.
                    r->sprite = LoadSprite("sprites/aim_dot", 48.0f / kBubbleWorldSize);
                    r->color = Color(1, 1, 1, 0.9f);
                    r->sortingLayerName = "Bubbles";
                    r->sortingOrder = -1;  // under the grid where a dot touches a bubble
                  }};
}

namespace {
// The base is its own object so that it does not turn; it shows only while the launcher
// does (the board hides the launcher in the level editor's edit mode).
class FollowLauncherVisibility : public Component {
 public:
  Ref<GameObject> launcher;
  Ref<SpriteRenderer> renderer;
  void LateUpdate() override {
    if (renderer) renderer->SetEnabled(launcher && launcher->activeInHierarchy());
  }
};
}  // namespace

PlayerController* AddLauncherToBoard(BubbleShooterBase* board, const LauncherSceneOptions& options) {
  if (!board) return nullptr;
  Engine& e = Engine::Get();
  e.BeginBuild();
  GameObject* standIn = board->player.get();
  const Vec2 at = standIn ? standIn->transform().position() : Vec2{0, boardscene::kLauncherY};

  // The base stays put; only the launcher object above it turns.
  GameObject* base = GameObject::Create("LauncherBase");
  base->transform().SetPosition(at);
  auto* baseR = base->AddComponent<SpriteRenderer>();
  baseR->sprite = LoadSprite("sprites/launcher_base", kLauncherPixelsPerUnit, {0.5f, 0.54f});
  baseR->sortingLayerName = "Bubbles";
  baseR->sortingOrder = 4;

  GameObject* player = GameObject::Create("Player");
  player->transform().SetPosition(at);  // on the base's socket, where the ready bubble sits
  auto* follow = base->AddComponent<FollowLauncherVisibility>();
  follow->launcher = player;
  follow->renderer = baseR;
  GameObject* barrel = GameObject::Create("Barrel", player);
  auto* barrelR = barrel->AddComponent<SpriteRenderer>();
  barrelR->sprite = LoadSprite("sprites/launcher_barrel", kLauncherPixelsPerUnit, {0.5f, 0.1f});
  barrelR->sortingLayerName = "Bubbles";
  barrelR->sortingOrder = 5;  // over the base, under the ready bubble (order 10)

  auto* anim = player->AddComponent<Animation>();
  anim->playAutomatically = false;
  for (const AnimationClipPtr& c : {CannonPressClip(), CannonReleaseClip(), CannonFireClip()}) anim->AddClip(c);
  auto* audio = player->AddComponent<AudioSource>();
  audio->playOnAwake = false;

  GameObject* poolObj = GameObject::Create("AimDotPool");
  auto* pool = poolObj->AddComponent<ObjectPooler>();
  pool->objectPrefab = AimDotTemplate();
  pool->poolSize = options.dotPoolSize;
  pool->shouldGrow = options.dotPoolGrows;

  GameObject* guide = GameObject::Create("AimGuide", player);  // turns with the launcher
  auto* aim = guide->AddComponent<AimController>();
  aim->maxReflections = options.maxReflections;
  aim->aimSegmentsDensity = kDotsPerUnit;
  aim->aimSegmentsPooler = pool;

  // The landing ghost stands in a grid cell, so it does not turn with the launcher.
  GameObject* ghost = GameObject::Create("LandingGhost");
  auto* ghostR = ghost->AddComponent<SpriteRenderer>();
  ghostR->sortingLayerName = "Bubbles";
  ghostR->sortingOrder = 0;
  ghost->SetActive(false);
  auto* preview = guide->AddComponent<LandingPreview>();
  preview->ghost = ghost;
  aim->landingPreview = preview;

  auto* pc = player->AddComponent<PlayerController>();
  pc->maxPlayerRotation = kMaxRotation;
  pc->aimController = aim;
  pc->cannonPressAnim = CannonPressClip();
  pc->cannonReleaseAnim = CannonReleaseClip();
  pc->cannonFireAnim = CannonFireClip();
  pc->shootSound = ShootSound();
  pc->bubbleShooterBase = board;  // its own board, also where a scene has two

  board->player = player;
  if (standIn && standIn != player) Destroy(standIn);
  e.EndBuild();
  return pc;
}

}  // namespace bubble
