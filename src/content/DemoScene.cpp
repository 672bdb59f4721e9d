#include "content/DemoScene.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"

namespace bubble {
using namespace eng;

namespace {

SpritePtr BubbleSprite(int k) { return LoadSprite("sprites/bubble_" + std::to_string(k % 6), 206); }

// Drops a bubble from the top every half second of game time.
class DemoSpawner : public Component {
 public:
  void Start() override { StartTask(SpawnCo()); }

 private:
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
    for (auto& d : dots)
      if (d) d->SetActive(false);
    if (Input::touchCount() == 0 || !Camera::main()) return;
    Vec2 target = Camera::main()->ScreenToWorldPoint(Input::GetTouch(0).position);
    Vec2 from = transform().position();
    Vec2 dir = (target - from).Normalized();
    if (dir.y <= 0.05f) return;
    transform().SetUp(dir);
    RaycastHit2D hit = Physics2D::CircleCast(from, 0.3f, dir, 20);
    float len = hit ? hit.distance : 20.0f;
    for (size_t i = 0; i < dots.size(); ++i) {
      float t = 0.4f * static_cast<float>(i + 1);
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

}  // namespace

void BuildDemoScene() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();

  Sprite("Background", LoadSprite("sprites/background_game", 96), {0, 0}, "Background");
  for (int side = -1; side <= 1; side += 2) {
    GameObject* w = Sprite(side < 0 ? "LeftWall" : "RightWall", LoadSprite("sprites/wall_side", 100), {side * 2.72f, 0},
                           "Foreground", {1, 2});
    w->tag = side < 0 ? "LeftWall" : "RightWall";
    w->AddComponent<BoxCollider2D>()->size = {0.32f, 5.12f};
  }
  for (int i = 0; i < 7; ++i) {
    GameObject* b = Sprite("Bubble" + std::to_string(i), BubbleSprite(i), {-1.8f + 0.6f * i, 3.0f - 0.52f * (i % 2)},
                           "Bubbles");
    b->tag = "Bubble";
    b->AddComponent<CircleCollider2D>()->radius = 0.31f;
  }
  GameObject* spawner = GameObject::Create("Spawner");
  spawner->AddComponent<DemoSpawner>();

  GameObject* launcher = Sprite("Launcher", LoadSprite("sprites/launcher_barrel", 192, {0.5f, 0.1f}), {0, -4.0f}, "Default");
  auto* aimer = launcher->AddComponent<DemoAimer>();
  for (int i = 0; i < 30; ++i) {
    GameObject* d = Sprite("Dot", LoadSprite("sprites/aim_dot", 256), {0, 0}, "Effects");
    d->SetActive(false);
    aimer->dots.push_back(d);
  }
}

}  // namespace bubble
