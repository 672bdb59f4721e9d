/*
 * Builds a small stand-alone scene that tries the engine out without any of the board's rules.
 * BuildDemoScene sets up camera, walls, a row of still bubbles, the spawner and the launcher, then
 * hands over to BuildDemoUi for the panel. After that the components run by themselves: the
 * spawner's task drops bubbles, the aimer reads the touch each frame, and the panel reacts to its
 * button and name field. They share no state; the builders fill in the references each component
 * needs, such as the aimer's dots and the panel's clips and sounds.
 */
#include "content/DemoScene.h"

#include <cmath>
#include <vector>

#include "content/PlayScenes.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/anim/Animation.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UIRect.h"

namespace bubble {
using namespace eng;

namespace {

// The index wraps round the six bubble sprites, so 6 shows sprite 0 again and a caller may keep
// counting up. At 206 pixels per unit a 128 px sprite comes out about 0.62 units wide, the size of
// a board bubble.
SpritePtr BubbleSprite(int k) { return LoadSprite("sprites/bubble_" + std::to_string(k % 6), 206); }

// Drops a bubble from the top every half second of game time.
class DemoSpawner : public Component {
 public:
  void Start() override { StartTask(SpawnCo()); }

 private:
  // The loop has no end of its own; the timed Destroy is what keeps the number of bubbles bounded.
  // With one every 0.5 s and a life of 4 s, about eight exist at once. They get no collider, so
  // the aimer's sweep ignores them.
  Task SpawnCo() {
    for (int n = 0;; ++n) {
      GameObject* b = GameObject::Create("Falling");
      b->transform().SetPosition({Random::Range(-2.3f, 2.3f), 5.5f});
      auto* r = b->AddComponent<SpriteRenderer>();
      r->sprite = BubbleSprite(n);
      r->sortingLayerName = "Bubbles";
      b->AddComponent<Faller>();
      Destroy(b, 4.0f);
      co_await WaitForSeconds{0.5};
    }
  }
  class Faller : public Component {
   public:
    // Both steps scale with the frame time, so the speed does not depend on the frame rate. At 3
    // units a second a bubble travels 12 units in its four seconds, more than the 10 units of
    // height of a 1080 x 1920 screen that is 5.625 units wide.
    void Update() override {
      transform().Translate({0, -3.0f * Time::deltaTime()});
      transform().SetLocalRotation(transform().localRotation() + 90 * Time::deltaTime());
    }
  };
};

// Aims from the launcher at the finger and shows where a bubble-sized circle would first touch.
class DemoAimer : public Component {
 public:
  std::vector<Ref<GameObject>> dots;
  void Update() override {
    // Hiding the dots comes before the early returns below, so lifting the finger or aiming too
    // low leaves no stale guide on screen.
    for (auto& d : dots)
      if (d) d->SetActive(false);
    if (Input::touchCount() == 0 || !Camera::main()) return;
    Vec2 target = Camera::main()->ScreenToWorldPoint(Input::GetTouch(0).position);
    Vec2 from = transform().position();
    Vec2 dir = (target - from).Normalized();
    // The direction has length 1, so 0.05 is roughly 3 degrees above the horizontal. Flatter or
    // downward aims are dropped, and the launcher keeps the angle it had.
    if (dir.y <= 0.05f) return;
    transform().SetUp(dir);
    RaycastHit2D hit = Physics2D::CircleCast(from, 0.3f, dir, 20);
    // Without a hit the guide may run the full length of the sweep.
    float len = hit ? hit.distance : 20.0f;
    for (size_t i = 0; i < dots.size(); ++i) {
      float t = 0.4f * static_cast<float>(i + 1);
      // Dots stand 0.4 apart, starting 0.4 from the launcher. With a hit at 1.5 they show at 0.4,
      // 0.8 and 1.2, and the loop stops at 1.6. Since distances only grow, no later dot could fit
      // either.
      if (t > len || !dots[i]) break;
      dots[i]->SetActive(true);
      dots[i]->transform().SetPosition(from + dir * t);
    }
  }
};

GameObject* Sprite(const std::string& name, SpritePtr s, Vec2 pos, const char* layer, Vec2 scale = {1, 1}) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetPosition(pos);
  o->transform().SetLocalScale(scale);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->sortingLayerName = layer;
  return o;
}

// The demo's panel: slides in at start; its button plays a sound, bursts particles and slides
// the panel out and back in again.
class DemoPanel : public Component {
 public:
  Ref<Animation> anim;
  Ref<ParticleSystem> burst;
  Ref<AudioSource> audio;
  AudioClipPtr click;
  Ref<UIText> echo;
  // The clip has to be started here because BuildDemoUi turns automatic playing off.
  void Start() override { anim->Play("DemoPanelShow"); }
  void SoundBtn_OnClick() {
    audio->PlayOneShot(click, 1.0f);
    burst->Play();
    StartTask(HideAndShowCo());
  }
  // An emptied field brings back the prompt that the label was built with.
  void NameField_OnValueChanged(const std::string& text) { echo->text = text.empty() ? "Type your name" : "Hello, " + text + "!"; }

 private:
  // The wait is taken from the clip, so a change to the hide keys needs no change here. With the
  // present 0.5 s clip the panel starts to return 0.8 s after the press.
  Task HideAndShowCo() {
    anim->Play("DemoPanelHide");
    co_await WaitForSeconds{anim->GetClipLength("DemoPanelHide") + 0.3};
    anim->Play("DemoPanelShow");
  }
};

GameObject* UiImage(const std::string& name, GameObject* parent, const std::string& sprite, float border, Vec2 anchor,
                    Vec2 pos, Vec2 size, Color color = Color::White()) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Place(anchor, pos, size);
  auto* img = o->AddComponent<UIImage>();
  img->sprite = LoadSprite(sprite, 100, {0.5f, 0.5f}, {border, border, border, border});
  img->color = color;
  return o;
}

UIText* UiText(const std::string& name, GameObject* parent, const std::string& text, float size) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<UIRect>()->Stretch(0, 0, 0, 8);
  auto* t = o->AddComponent<UIText>();
  t->text = text;
  t->fontSize = size;
  t->bold = true;
  t->alignment = TextAlign::Center;
  t->verticalAlignment = TextVAlign::Middle;
  return t;
}

void BuildDemoUi() {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();

  GameObject* panel = UiImage("Panel", canvas, "sprites/panel", 64, {0.5f, 0.5f}, {0, 0}, {820, 760});
  GameObject* title = GameObject::Create("Title", panel);
  title->AddComponent<UIRect>()->Place({0.5f, 0}, {0, 110}, {700, 120});
  auto* tt = title->AddComponent<UIText>();
  tt->text = "Bubblecomb";
  tt->fontSize = 80;
  tt->bold = true;
  tt->color = Color::FromBytes(70, 40, 120);
  tt->alignment = TextAlign::Center;
  tt->verticalAlignment = TextVAlign::Middle;

  GameObject* field = UiImage("NameField", panel, "sprites/button_grey", 56, {0.5f, 0.5f}, {0, -50}, {640, 130});
  UIText* fieldText = UiText("Text", field, "", 52);
  UIText* placeholder = UiText("Placeholder", field, "Your name", 52);
  placeholder->color = Color(1, 1, 1, 0.5f);
  auto* input = field->AddComponent<InputField>();
  input->textComponent = fieldText;
  input->placeholder = placeholder;
  // Sixteen characters keep the greeting to 24 at most, counting "Hello, " and the exclamation
  // mark.
  input->characterLimit = 16;

  GameObject* echo = GameObject::Create("Echo", panel);
  echo->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 85}, {700, 80});
  auto* echoText = echo->AddComponent<UIText>();
  echoText->text = "Type your name";
  echoText->fontSize = 44;
  echoText->color = Color::FromBytes(70, 40, 120);
  echoText->alignment = TextAlign::Center;

  GameObject* btn = UiImage("SoundBtn", panel, "sprites/button_green", 56, {0.5f, 1}, {0, -100}, {520, 150});
  btn->AddComponent<Button>();
  UiText("Label", btn, "Pop!", 64);

  auto* demo = panel->AddComponent<DemoPanel>();
  demo->echo = echoText;
  demo->audio = panel->AddComponent<AudioSource>();
  demo->audio->playOnAwake = false;
  demo->click = LoadAudioClip("sounds/btn");
  btn->GetComponent<Button>()->onClick.AddListener([demo] { demo->SoundBtn_OnClick(); });
  input->onValueChanged.Add(demo, &DemoPanel::NameField_OnValueChanged);

  // The clip names must match the strings DemoPanel plays. Show starts at 1400, overshoots to -40
  // at 0.45 s and rests at 0, which is the position the panel was placed at.
  auto show = std::make_shared<AnimationClip>("DemoPanelShow");
  show->AddCurve("", AnimProp::PositionY, {{0, 1400}, {0.45f, -40}, {0.6f, 0}}, AnimationCurve::Interp::Smooth);
  show->AddScaleCurve("", {{0, 0.8f}, {0.45f, 1.04f}, {0.6f, 1}});
  // Hide begins at 0, where show ends, and finishes at 1400, where show begins. Keep these end
  // keys equal, or the panel jumps when one clip follows the other.
  auto hide = std::make_shared<AnimationClip>("DemoPanelHide");
  hide->AddCurve("", AnimProp::PositionY, {{0, 0}, {0.15f, -40}, {0.5f, 1400}}, AnimationCurve::Interp::Smooth);
  auto* anim = panel->AddComponent<Animation>();
  anim->playAutomatically = false;
  anim->AddClip(show);
  anim->AddClip(hide);
  demo->anim = anim;

  GameObject* fx = GameObject::Create("Burst");
  fx->transform().SetPosition({0, -2.2f});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->sprite = LoadSprite("sprites/particle", 100);
  ps->emitCount = 60;
  ps->startLifetime = {0.6f, 1.1f};
  ps->startSpeed = {1.5f, 4.0f};
  ps->startSize = {0.15f, 0.35f};
  ps->gravity = {0, -4};
  ps->sortingLayerName = "Effects";
  // The last colour has zero alpha, so particles fade away instead of vanishing at the end of
  // their life.
  ps->colorOverLifetime = Gradient{Color::FromBytes(240, 228, 66), Color::FromBytes(213, 94, 0), Color(0.8f, 0.2f, 0.6f, 0)};
  demo->burst = ps;
}

}  // namespace

void BuildDemoScene() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();

  Sprite("Background", LoadSprite("sprites/background_game", 96), {0, 0}, "Background");
  // The loop runs for -1 and 1 only, giving mirrored walls at x = -2.72 and 2.72. The collider
  // size is that of the unscaled sprite; the doubled height comes from the object's scale.
  for (int side = -1; side <= 1; side += 2) {
    GameObject* w = Sprite(side < 0 ? "LeftWall" : "RightWall", LoadSprite("sprites/wall_side", 100), {side * 2.72f, 0},
                           "Foreground", {1, 2});
    w->tag = side < 0 ? "LeftWall" : "RightWall";
    w->AddComponent<BoxCollider2D>()->size = {0.32f, 5.12f};
  }
  // Seven bubbles span x from -1.8 to 1.8, with the odd ones 0.52 lower to form a zigzag. The
  // seventh repeats the first sprite. Their colliders give the aimer something to touch besides
  // the walls.
  for (int i = 0; i < 7; ++i) {
    GameObject* b = Sprite("Bubble" + std::to_string(i), BubbleSprite(i), {-1.8f + 0.6f * i, 3.0f - 0.52f * (i % 2)},
                           "Bubbles");
    b->tag = "Bubble";
    b->AddComponent<CircleCollider2D>()->radius = 0.31f;
  }
  GameObject* spawner = GameObject::Create("Spawner");
  spawner->AddComponent<DemoSpawner>();

  // The pivot lies near the lower end of the barrel, so turning it towards the finger swings the
  // muzzle and leaves the base in place.
  GameObject* launcher = Sprite("Launcher", LoadSprite("sprites/launcher_barrel", 192, {0.5f, 0.1f}), {0, -4.0f}, "Default");
  auto* aimer = launcher->AddComponent<DemoAimer>();
  // The dots are made once and reused each frame. Thirty of them at the aimer's spacing of 0.4
  // reach 12 units; a longer guide needs more dots here.
  for (int i = 0; i < 30; ++i) {
    GameObject* d = Sprite("Dot", LoadSprite("sprites/aim_dot", 256), {0, 0}, "Effects");
    d->SetActive(false);
    aimer->dots.push_back(d);
  }
  BuildDemoUi();
  AddFPSDisplayInsideWalls();  // F3 and --fps show the frame time here too, as in every scene
}

}  // namespace bubble
