/*
 * Supplies the board's looks and motions and puts the whole board scene together. Templates are
 * recipes whose build function runs anew on each object made from them, while most clips are made
 * once and shared. BuildBoardScene creates the walls, spawn points and burst pool first, then
 * hands them to the board component together with the templates, clips and sounds, all before
 * EndBuild. Every horizontal position is relative to the chosen centre, so clips and effects that
 * carry positions of their own have to be shifted too.
 */
#include "content/BoardTemplates.h"

#include <string>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "board/ObjectPooler.h"
#include "content/ColorTable.h"
#include "levels/BoardLayout.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"

namespace bubble {

using namespace eng;

// Filled on the first call in numeric order, so that index k is the sprite of type k. The board
// looks sprites up by type in its own bubbleSprites, which is set from this list.
const std::vector<SpritePtr>& BubbleSprites() {
  static std::vector<SpritePtr> sprites;
  // Sprites are plain image data, so one set serves every engine of the process.
  if (sprites.empty())
    for (int k = 0; k < 6; ++k) sprites.push_back(LoadSprite("sprites/bubble_" + std::to_string(k), kBubblePixelsPerUnit));
  return sprites;
}

SpritePtr GameOverBubbleSprite() { return LoadSprite("sprites/bubble_gameover", kBubblePixelsPerUnit); }

namespace {

// The values are captured by copy because the build function runs later, after this call has
// returned.
Template PieceTemplate(std::string name, int32_t storedType, int sortingOrder, bool animated) {
  return Template{name, [storedType, sortingOrder, animated](GameObject& root) {
                    auto* r = root.AddComponent<SpriteRenderer>();
                    // A type outside 0 to 5 only borrows sprite 0 so that the renderer has an
                    // image and a size; Bubble still receives the type as given. With -1, for
                    // example, the piece is built with sprite 0 but stores -1.
                    r->sprite = BubbleSprites()[storedType >= 0 && storedType < 6 ? storedType : 0];
                    r->sortingLayerName = "Bubbles";
                    r->sortingOrder = sortingOrder;
                    auto* b = root.AddComponent<Bubble>(storedType);
                    b->spriteRenderer = r;
                    if (animated) root.AddComponent<Animation>()->playAutomatically = false;
                  }};
}

}  // namespace

Template BubbleTemplate(int32_t storedType) {
  return PieceTemplate("Bubble", storedType, 0, false);
}

Template BubbleBurstFXTemplate() {
  return Template{"BubbleBurstFX", [](GameObject& root) {
                    auto* ps = root.AddComponent<ParticleSystem>();
                    ps->sprite = LoadSprite("sprites/particle", 100.0f);
                    ps->emitCount = 14;
                    // The longest life, 0.6 s, must stay below the 2 s after which RemoveCluster
                    // switches the copy off, or particles would vanish in mid-flight.
                    ps->startLifetime = {0.35f, 0.6f};
                    ps->startSpeed = {1.2f, 2.6f};
                    ps->startSize = {0.08f, 0.18f};
                    ps->shapeRadius = kBubbleWorldSize * 0.3f;
                    ps->gravity = {0, -3.0f};
                    ps->SetSizeOverLifetime(1.0f, 0.3f);
                    // The board sets colorOverLifetime from the burst bubble's colour row.
                    ps->sortingLayerName = "Foreground";
                    ps->sortingOrder = 5;
                  }};
}

AnimationClipPtr ComboFXClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("ComboFX");
    // Pops in, holds, then fades out: it ends invisible, so a finished effect that is still
    // switched on shows nothing until the board starts it again. It is gone within 0.7 s,
    // before the launcher has reloaded, so it never hangs over the next shot.
    c->AddScaleCurve("", {{0, 0.2f}, {0.15f, 1.2f}, {0.25f, 1.0f}, {0.5f, 1.05f}, {0.7f, 1.35f}});
    c->AddCurve("", AnimProp::ColorA, {{0, 1}, {0.5f, 1}, {0.7f, 0}});
    return AnimationClipPtr(std::move(c));
  }();
  return clip;
}

// A small ring flashing where a shot glances off a side wall: it pops open and fades in a
// fifth of a second, ending invisible.
Template BounceFlashTemplate() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("BounceFlash");
    c->AddScaleCurve("", {{0, 0.3f}, {0.22f, 0.9f}});
    c->AddCurve("", AnimProp::ColorA, {{0, 1}, {0.22f, 0}});
    // The path is the child's name, so it must stay equal to the name given to the spark object
    // below. The spark is gone at 0.12 s, before the ring at 0.22 s.
    c->AddCurve("Spark", AnimProp::ColorA, {{0, 1}, {0.12f, 0}});
    return AnimationClipPtr(std::move(c));
  }();
  return Template{"BounceFlash", [](GameObject& root) {
                    auto* r = root.AddComponent<SpriteRenderer>();
                    r->sprite = LoadSprite("sprites/ring", 100.0f);
                    r->color = Color::FromBytes(255, 244, 190);
                    r->sortingLayerName = "Foreground";
                    r->sortingOrder = 4;
                    GameObject* spark = GameObject::Create("Spark", &root);
                    auto* sr = spark->AddComponent<SpriteRenderer>();
                    sr->sprite = LoadSprite("sprites/spark", 100.0f);
                    sr->color = Color::FromBytes(255, 250, 220);
                    sr->sortingLayerName = "Foreground";
                    sr->sortingOrder = 5;
                    auto* a = root.AddComponent<Animation>();
                    a->AddClip(clip);
                    // OnShotBounced stops and replays the animation itself, so a second bounce
                    // during a flash starts it from the beginning.
                    a->playAutomatically = false;
                  }};
}

std::vector<Template> ComboFXTemplates() {
  std::vector<Template> out;
  for (const char* sprite : {"sprites/fx_combo_1", "sprites/fx_combo_2"}) {
    // Capturing the bare pointer is enough, since it points to a string literal that lives as long
    // as the program.
    out.push_back(Template{"ComboFX", [sprite](GameObject& root) {
                             root.transform().SetPosition({0, 0.5f});
                             auto* r = root.AddComponent<SpriteRenderer>();
                             r->sprite = LoadSprite(sprite, 200.0f);
                             r->sortingLayerName = "Foreground";
                             // Drawn over the burst particles and the bounce flash, which use
                             // orders 4 and 5 in the same layer.
                             r->sortingOrder = 20;
                             auto* a = root.AddComponent<Animation>();
                             a->AddClip(ComboFXClip());
                             a->playAutomatically = true;  // switching the effect on starts it
                           }});
  }
  return out;
}

// Order 10 puts the launcher's pieces in front of the grid's, which share the layer at order 0.
Template PlayerBubbleTemplate() { return PieceTemplate("PlayerBubble", 0, 10, true); }

// The centre is baked into the keys, so a clip fits only boards with that centre. The first key
// must match the NextBubbleSpawnPoint marker and the last the PlayerBubbleSpawnPoint marker, or
// the bubble would jump at the start or end of the move.
AnimationClipPtr BubbleLoadClip(float centreX) {
  using namespace boardscene;
  auto c = std::make_shared<AnimationClip>("BubbleLoad");
  // From the next bubble's spot up into the launcher, easing in at the end.
  c->AddPositionCurve("", {{0, {centreX + kNextBubbleX, kLauncherY - 0.3f}}, {0.25f, {centreX, kLauncherY}}},
                      AnimationCurve::Interp::Smooth);
  return AnimationClipPtr(std::move(c));
}

AnimationClipPtr BubbleLoadClip() {
  static const AnimationClipPtr clip = BubbleLoadClip(0);
  return clip;
}

AnimationClipPtr NextBubbleAppearClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("NextBubbleAppear");
    // Overshoots to 1.15 and settles; the last key has to be 1, as the bubble is left at that
    // scale.
    c->AddScaleCurve("", {{0, 0}, {0.15f, 1.15f}, {0.22f, 1}});
    return AnimationClipPtr(std::move(c));
  }();
  return clip;
}

namespace {

GameObject* Wall(const char* name, const char* sprite, Vec2 center, Vec2 size) {
  GameObject* w = GameObject::Create(name);
  w->transform().SetPosition(center);
  auto* r = w->AddComponent<SpriteRenderer>();
  r->sprite = LoadSprite(sprite, 100.0f);
  r->drawMode = SpriteRenderer::DrawMode::Sliced;  // stretched to the wall's size
  r->size = size;
  r->sortingLayerName = "Foreground";
  return w;
}

GameObject* Marker(const char* name, Vec2 at) {
  GameObject* m = GameObject::Create(name);
  m->transform().SetPosition(at);
  return m;
}

}  // namespace

BubbleShooterBase* BuildBoardScene(const BoardSceneOptions& options) {
  using namespace boardscene;
  Engine& e = Engine::Get();
  e.BeginBuild();
  if (options.withCamera) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
  }
  const float t = kWallThickness;
  const float x = options.centreX;
  // kGridLeft is negative and marks the wall's inner face, so the centre lies half a thickness
  // further out. If kGridLeft were -3 and the thickness 0.2, the walls would be centred 3.1 either
  // side of x, leaving exactly 6 between them.
  GameObject* left = Wall("LeftWall", "sprites/wall_side", {x + kGridLeft - t * 0.5f, 0}, {t, 10.5f});
  GameObject* right = Wall("RightWall", "sprites/wall_side", {x - kGridLeft + t * 0.5f, 0}, {t, 10.5f});
  // The width adds both side walls' thickness so that the corners are closed; the lower edge sits
  // on kGridTop.
  GameObject* top = Wall("TopWall", "sprites/wall_top", {x, kGridTop + t * 0.5f}, {-2 * kGridLeft + 2 * t, t});
  // The board takes the side walls' thickness from their colliders (the top wall's from its sprite).
  for (GameObject* side : {left, right}) side->AddComponent<BoxCollider2D>()->size = {t, 10.5f};

  GameObject* player = Marker("Player", {x, kLauncherY});
  GameObject* spawn = Marker("PlayerBubbleSpawnPoint", {x, kLauncherY});
  GameObject* nextSpawn = Marker("NextBubbleSpawnPoint", {x + kNextBubbleX, kLauncherY - 0.3f});

  GameObject* fxPool = GameObject::Create("BubbleBurstFXPool");
  auto* pool = fxPool->AddComponent<ObjectPooler>();
  pool->objectPrefab = BubbleBurstFXTemplate();
  // A starting stock, not a limit, because the pool grows by default. Each burst keeps its copy
  // for 2 s, so a group of 12, popped within about half a second, uses these ten and has two more
  // made.
  pool->poolSize = 10;

  GameObject* boardObj = GameObject::Create("Board");
  auto* src = boardObj->AddComponent<AudioSource>();
  // The source has no sound of its own to start with; PlayBoardSound passes it a clip for each
  // effect.
  src->playOnAwake = false;
  auto* board = boardObj->AddComponent<BubbleShooterBase>();
  board->player = player;
  board->playerBubblePrefab = PlayerBubbleTemplate();
  board->bubblePrefab = BubbleTemplate(options.storedType);
  board->playerBubbleSpawnPoint = spawn;
  board->nextBubbleSpawnPoint = nextSpawn;
  // Zero or a negative count in the options selects the standard size, for rows and columns alike.
  board->numberOfRows = options.rows > 0 ? options.rows : kBoardRows;
  board->numberOfColumns = options.columns > 0 ? options.columns : kBoardColumns;
  board->rowHeight = kRowHeight;
  // The centre of the top left bubble, half a bubble in from the left wall and from the top.
  // ShiftBubblesDown lowers it by rowHeight each time.
  board->firstBubblePosition = {x + kGridLeft + kBubbleWorldSize * 0.5f, kGridTop - kBubbleWorldSize * 0.5f};
  board->bubbleSprites = BubbleSprites();
  board->bubbleMoveSpeed = 16.0f;
  board->bubbleDropSpeed = 12.0f;
  board->leftBoundary = left;
  board->rightBoundary = right;
  board->topBoundary = top;
  board->bubbleBurstFXPooler = pool;
  board->colorMappings = GameColorMappings();
  board->gameOverBubbleSprite = GameOverBubbleSprite();
  // A board at centre 0 uses the shared clip; any other centre needs one made for it.
  board->bubbleLoadAnim = x == 0 ? BubbleLoadClip() : BubbleLoadClip(x);
  board->nextBubbleAppearAnim = NextBubbleAppearClip();
  board->shiftBubblesDownSound = LoadAudioClip("sounds/shift_down");
  board->bubbleBurstSounds = {LoadAudioClip("sounds/pop"), LoadAudioClip("sounds/pop_2"), LoadAudioClip("sounds/pop_3")};
  board->bubbleLandSound = LoadAudioClip("sounds/land");
  board->comboSound = LoadAudioClip("sounds/combo");
  board->bounceSound = LoadAudioClip("sounds/bounce");
  board->bounceFlashPrefab = BounceFlashTemplate();
  board->comboFXPrefabs = ComboFXTemplates();
  if (x != 0)
    for (Template& fx : board->comboFXPrefabs)
      fx.build = [inner = fx.build, x](GameObject& root) {
        // The inner build must run first, because it sets an absolute position that would
        // overwrite the shift. With x = 4 the effect goes to (0, 0.5) and then to (4, 0.5). The
        // original function is copied into the capture before fx.build is replaced, so the wrapper
        // does not call itself.
        inner(root);
        root.transform().SetPosition(root.transform().position() + Vec2{x, 0});
      };
  e.EndBuild();
  return board;
}

}  // namespace bubble
