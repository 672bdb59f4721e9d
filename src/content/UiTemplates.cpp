#include "content/UiTemplates.h"

#include <memory>

#include "platform/anim/Animator.h"
#include "platform/render/SpriteLoader.h"
#include "platform/ui/UIRect.h"
#include "services/PopupManager.h"
#include "ui/PopupHandler.h"

namespace bubble {

using namespace eng;
using Interp = AnimationCurve::Interp;

namespace uiwidgets {

Color InkColor() { return Color::FromBytes(32, 46, 92); }
Color LabelColor() { return Color::White(); }

GameObject* Image(const std::string& name, GameObject* parent, const std::string& sprite, float border, Vec2 anchor,
                  Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Place(anchor, pos, size);
  auto* img = o->AddComponent<UIImage>();
  img->sprite = LoadSprite(sprite, 100, {0.5f, 0.5f}, {border, border, border, border});
  return o;
}

UIText* Text(const std::string& name, GameObject* parent, const std::string& text, float fontSize, Color color,
             Vec2 anchor, Vec2 pos, Vec2 size, bool bold) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Place(anchor, pos, size);
  auto* t = o->AddComponent<UIText>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = bold;
  t->color = color;
  t->alignment = TextAlign::Center;
  t->verticalAlignment = TextVAlign::Middle;
  return t;
}

Button* LabelButton(const std::string& name, GameObject* parent, const std::string& sprite, const std::string& label,
                    Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = Image(name, parent, sprite, 56, anchor, pos, size);
  auto* b = o->AddComponent<Button>();
  // The face is the top 144 of 160 px: the label sits a little above the middle.
  UIText* t = Text("Label", o, label, size.y * 0.36f, LabelColor(), {0.5f, 0.5f}, {0, -6}, {size.x - 40, size.y});
  t->wrap = false;
  return b;
}

Button* IconButton(const std::string& name, GameObject* parent, const std::string& sprite, const std::string& icon,
                   Vec2 anchor, Vec2 pos, Vec2 size, const std::string& label) {
  GameObject* o = Image(name, parent, sprite, 56, anchor, pos, size);
  auto* b = o->AddComponent<Button>();
  const float iconSize = size.y * 0.55f;
  if (label.empty()) {
    Image("Icon", o, "sprites/" + icon, 0, {0.5f, 0.5f}, {0, -5}, {iconSize, iconSize});
  } else {
    Image("Icon", o, "sprites/" + icon, 0, {0, 0.5f}, {size.y * 0.22f, -5}, {iconSize, iconSize});
    UIText* t = Text("Label", o, label, size.y * 0.34f, LabelColor(), {1, 0.5f}, {-size.y * 0.2f, -6},
                     {size.x - iconSize - size.y * 0.5f, size.y});
    t->wrap = false;
  }
  return b;
}

UIImage* Dim(GameObject* parent, float alpha) {
  GameObject* o = GameObject::Create("Dim", parent);
  o->AddComponent<UIRect>()->Stretch();
  auto* img = o->AddComponent<UIImage>();
  img->color = Color(0.02f, 0.03f, 0.10f, alpha);
  return img;
}

}  // namespace uiwidgets

namespace {

using namespace uiwidgets;

constexpr float kDimAlpha = 0.6f;

AnimationClipPtr PopupShowClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("PopupShow");
    c->AddCurve("Dim", AnimProp::ColorA, {{0, 0}, {0.2f, kDimAlpha}});
    c->AddScaleCurve("PopupPanel", {{0, 0.5f}, {0.22f, 1.06f}, {0.32f, 1}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
    return c;
  }();
  return clip;
}

AnimationClipPtr PopupHideClip() {
  static const AnimationClipPtr clip = [] {
    auto c = std::make_shared<AnimationClip>("PopupHide");
    c->AddCurve("Dim", AnimProp::ColorA, {{0, kDimAlpha}, {0.25f, 0}});
    c->AddScaleCurve("PopupPanel", {{0, 1}, {0.08f, 1.05f}, {0.25f, 0.3f}}, Interp::Smooth);
    c->AddEvent(0, "PlaySwooshSound");
    c->AddEvent(0.25f, "HideAnim_OnEnded");
    return c;
  }();
  return clip;
}

void BuildPopup(GameObject& root) {
  root.AddComponent<Canvas>()->sortingOrder = 100;  // above the HUD and every menu
  Dim(&root, kDimAlpha);

  GameObject* panel = Image("PopupPanel", &root, "sprites/popup_panel", 64, {0.5f, 0.5f}, {0, 0}, {880, 660});
  UIText* heading = Text("HeadingTxt", panel, "", 76, InkColor(), {0.5f, 0}, {0, 120}, {760, 100});
  heading->wrap = false;
  UIText* msg = Text("MsgTxt", panel, "", 46, InkColor(), {0.5f, 0.5f}, {0, -20}, {740, 220}, false);

  Button* positive = LabelButton("PositiveBtn", panel, "sprites/button_green", "", {0.5f, 1}, {-190, -130}, {330, 140});
  Button* negative = LabelButton("NegativeBtn", panel, "sprites/button_red", "", {0.5f, 1}, {190, -130}, {330, 140});
  GameObject* close = Image("CloseBtn", panel, "sprites/button_round", 0, {1, 0}, {30, -30}, {130, 130});
  close->GetComponent<UIImage>()->color = Color::FromBytes(232, 76, 92);
  Button* closeBtn = close->AddComponent<Button>();
  Image("Icon", close, "sprites/icon_close", 0, {0.5f, 0.5f}, {0, -3}, {70, 70});

  auto* anim = root.AddComponent<Animator>();
  anim->updateMode = Animator::UpdateMode::UnscaledTime;  // dialogs also open over a paused board
  anim->AddState(PopupShowClip());
  anim->AddState(PopupHideClip());

  auto* h = root.AddComponent<PopupHandler>();
  h->headingTxt = heading;
  h->msgTxt = msg;
  h->positiveBtn = positive;
  h->positiveBtnTxt = positive->gameObject()->transform().Find("Label")->gameObject()->GetComponent<UIText>();
  h->negativeBtn = negative;
  h->negativeBtnTxt = negative->gameObject()->transform().Find("Label")->gameObject()->GetComponent<UIText>();
  h->closeBtn = closeBtn;
  h->showClip = PopupShowClip();
  h->hideClip = PopupHideClip();
}

}  // namespace

Template PopupTemplate() { return Template{"Popup", BuildPopup}; }

Template PopupManagerTemplate() {
  return Template{"PopupManager", [](GameObject& root) { root.AddComponent<PopupManager>()->popupPrefab = PopupTemplate(); }};
}

}  // namespace bubble
