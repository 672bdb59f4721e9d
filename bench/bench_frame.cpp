// One frame of a scene with 1,000 active objects: update, tasks and the draw list, headless.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"

using namespace eng;

namespace {
// Turning by 30 times the delta time keeps the rotation rate independent of the frame length, and
// gives all 1,000 transforms a change to process in every update.
class Spinner : public Component {
 public:
  void Update() override { transform().SetLocalRotation(transform().localRotation() + 30 * Time::deltaTime()); }
};
class Pulser : public Component {
 public:
  void Start() override { StartTask(PulseCo()); }
  // This loop has no exit, so the task started in Start stays pending for the whole run. Each
  // round suspends once on a fixed step and once on the end of the frame, which makes both kinds
  // of wait part of the measured cost.
  Task PulseCo() {
    for (;;) {
      transform().SetLocalScale({1.1f, 1.1f});
      co_await WaitForFixedSteps{1};
      transform().SetLocalScale({1, 1});
      co_await WaitForEndOfFrame{};
    }
  }
};

void BuildScene() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  SpritePtr s = SolidSprite({200, 100, 50, 255}, 64);
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = GameObject::Create("o");
    // Integer division and remainder lay the objects out in 25 rows of 40. Object 85 is column 5
    // of row 2, so it sits at x = 5 * 0.14 - 2.8 = -2.1 and y = 2 * 0.4 - 4.8 = -4.0.
    o->transform().SetPosition({static_cast<float>(i % 40) * 0.14f - 2.8f, static_cast<float>(i / 40) * 0.4f - 4.8f});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = s;
    // Neighbours in creation order get different sorting orders, 0 to 6, so creation order alone
    // does not give the order to draw in.
    r->sortingOrder = i % 7;
    o->AddComponent<Spinner>();
    // Even indices only, which leaves 500 running tasks beside the 1,000 spinners.
    if (i % 2 == 0) o->AddComponent<Pulser>();
  }
}

void BM_Frame1000Objects(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  // The draw list is built every frame; drawing it to pixels is left out (no drawing backend).
  HeadlessBackend backend(540, 960, /*draw=*/false);
  engine.SetBackend(&backend);
  engine.RegisterScene("Bench", BuildScene);
  // Loading before the timed loop keeps the cost of building the scene out of the frame time.
  engine.LoadSceneNow("Bench");
  for (auto _ : state) engine.Step();
  state.counters["drawItems"] = static_cast<double>(engine.lastDrawList().items().size());
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

// Runs the same scene with drawing switched on; the gap between this time and that of
// BM_Frame1000Objects is the cost of producing pixels.
void BM_Frame1000ObjectsDrawn(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  HeadlessBackend backend(540, 960, /*draw=*/true);
  engine.SetBackend(&backend);
  engine.RegisterScene("Bench", BuildScene);
  engine.LoadSceneNow("Bench");
  for (auto _ : state) engine.Step();
}
BENCHMARK(BM_Frame1000ObjectsDrawn)->Unit(benchmark::kMicrosecond);
}  // namespace
