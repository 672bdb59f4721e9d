/*
 * Builds two HUD widgets on a given canvas: a round counter badge with red bars along the board's
 * edges, and a banner that pops up and fades. Each widget's component sits on a full-screen object
 * that stays active, and its visible parts hang under child objects that the component holds as
 * references. Both components get the same board. Only the banner is handed back to the caller.
 */
#include "content/HudFeedback.h"

#include <memory>

#include "board/BubbleShooterBase.h"
#include "platform/anim/Animator.h"
#include "content/UiTemplates.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/UIRect.h"
#include "ui/NewBestBanner.h"
#include "ui/ShotsCounter.h"

namespace bubble {

using namespace eng;
using namespace uiwidgets;
using Interp = AnimationCurve::Interp;

namespace {

// The board's inside in reference pixels: the walls' inner faces and the top wall's underside.
constexpr float kBoardLeftPx = 34, kBoardRightPx = 1046, kBoardTopPx = 192;
// Thickness of a bar, measured inwards from the wall's face.
constexpr float kEdgeBarPx = 30;

void AddShotsCounter(GameObject* canvas, BubbleShooterBase* board) {
  GameObject* obj = GameObject::Create("ShotsCounter", canvas);
  obj->AddComponent<UIRect>()->Stretch();
  auto* counter = obj->AddComponent<ShotsCounter>();
  counter->bubbleShooterBase = board;
  auto* voice = obj->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  // The voice stays silent when the scene starts; the counter holds the clip.
  counter->warningSound = LoadAudioClip("sounds/warning");

  // Red bars along the walls and under the top wall, drawn under everything else of the HUD.
  GameObject* edge = GameObject::Create("EdgeTint", obj);
  edge->AddComponent<UIRect>()->Stretch();
  const Color tint = Color::FromBytes(255, 60, 70, 150);
  // The canvas is 1920 reference pixels tall, so the side bars run 1728 pixels, from the top wall
  // to the bottom edge.
  const float height = 1920 - kBoardTopPx;
  // Each position is a bar's top left corner: the right bar starts at 1046 - 30 = 1016 to end on
  // the wall's face, and the top bar is 1046 - 34 = 1012 wide.
  const struct { const char* name; Vec2 pos, size; } bars[] = {
      {"Left", {kBoardLeftPx, kBoardTopPx}, {kEdgeBarPx, height}},
      {"Right", {kBoardRightPx - kEdgeBarPx, kBoardTopPx}, {kEdgeBarPx, height}},
      {"Top", {kBoardLeftPx, kBoardTopPx}, {kBoardRightPx - kBoardLeftPx, kEdgeBarPx}},
  };
  for (const auto& b : bars) {
    GameObject* bar = GameObject::Create(b.name, edge);
    bar->AddComponent<UIRect>()->Place({0, 0}, b.pos, b.size);
    auto* img = bar->AddComponent<UIImage>();
    img->color = tint;
    // A bar that took the pointer would catch presses along the board's edges.
    img->raycastTarget = false;
    counter->edgeBars.emplace_back(img);
  }
  counter->edgeTint = edge;
  edge->SetActive(false);

  // The badge right of the launcher, level with it; the next bubble sits on the left.
  GameObject* badge = Image("ShotsBadge", obj, "sprites/button_round", 0, {0.5f, 1}, {250, -160}, {120, 120});
  badge->GetComponent<UIImage>()->raycastTarget = false;
  // The component lives on the parent object, so hiding the badge does not switch the counter
  // itself off.
  counter->ui = badge;
  counter->badge = badge->GetComponent<UIImage>();
  UIText* number = Text("ShotsTxt", badge, "", 60, LabelColor(), {0.5f, 0.5f}, {0, -6}, {110, 80});
  number->wrap = false;
  counter->numberTxt = number;
  UIText* caption = Text("ShotsCaption", badge, "SHOTS", 24, LabelColor(), {0.5f, 1}, {0, 36}, {160, 30});
  caption->wrap = false;
  badge->SetActive(false);
}

// The banner pops across the middle of the board and fades; a game goes on under it, so it
// takes no pointer.
NewBestBanner* AddNewBestBanner(GameObject* canvas, BubbleShooterBase* board) {
  // Built once and shared by later banners. The paths start at the animator's object, so they must
  // match the children "UI" and "Banner" created below. The ribbon overshoots to 1.12 at 0.25 s,
  // rests at full size from 0.4 s to 1.5 s and has faded out at 1.8 s, exactly when the end event
  // fires.
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("NewBestPop");
    c->AddScaleCurve("UI/Banner", {{0, 0.3f}, {0.25f, 1.12f}, {0.4f, 1}, {1.5f, 1}, {1.8f, 0.9f}}, Interp::Smooth);
    c->AddCurve("UI/Banner", AnimProp::ColorA, {{0, 0}, {0.15f, 1}, {1.5f, 1}, {1.8f, 0}});
    c->AddEvent(1.8f, "HideAnim_OnEnded");
    return AnimationClipPtr(std::move(c));
  }();
  GameObject* obj = GameObject::Create("NewBestBanner", canvas);
  obj->AddComponent<UIRect>()->Stretch();
  auto* anim = obj->AddComponent<Animator>();
  anim->AddState(clip);
  auto* banner = obj->AddComponent<NewBestBanner>();
  banner->bubbleShooterBase = board;
  banner->showClip = clip;
  banner->newBestSound = LoadAudioClip("sounds/new_best");
  obj->AddComponent<AudioSource>()->playOnAwake = false;
  GameObject* root = GameObject::Create("UI", obj);
  root->AddComponent<UIRect>()->Stretch();
  GameObject* ribbon = Image("Banner", root, "sprites/button_orange", 56, {0.5f, 0.5f}, {0, -120}, {760, 170});
  ribbon->GetComponent<UIImage>()->raycastTarget = false;
  UIText* t = Text("NewBestTxt", ribbon, "NEW BEST!", 80, LabelColor(), {0.5f, 0.5f}, {0, -8}, {720, 140});
  t->wrap = false;
  banner->ui = root;
  return banner;
}

}  // namespace

NewBestBanner* AddHudFeedback(GameObject* canvas, BubbleShooterBase* board) {
  AddShotsCounter(canvas, board);
  // Made after the counter, so the banner is the later sibling and draws over it.
  return AddNewBestBanner(canvas, board);
}

}  // namespace bubble
