// The UI's per-frame cost: layout, the tree walk that draws, and the raycast a press makes, for
// a level-select page of 120 buttons with labels in a scroll view.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UITree.h"

using namespace eng;

namespace {
struct Page {
  // As a member initializer this runs before the constructor body, so the engine already exists
  // when the first object is created.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  Page() {
    Log::SetEcho(false);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("View", canvas);
    view->AddComponent<UIRect>()->Stretch(40, 300, 40, 200);
    view->AddComponent<UIImage>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create("Content", view);
    auto* cr = content->AddComponent<UIRect>();
    // The anchors span the full width of the view but share one y, so the content follows the
    // view's width while its height is independent of it.
    cr->anchorMin = {0, 0};
    cr->anchorMax = {1, 0};
    cr->pivot = {0.5f, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    // Four cells to a line puts the 120 buttons on 30 lines. Without padding that is 4 * 220 + 3 *
    // 20 = 940 units across and 30 * 220 + 29 * 20 = 7180 along.
    grid->constraintCount = 4;
    grid->cellSize = {220, 220};
    grid->spacing = {20, 20};
    for (int i = 0; i < 120; ++i) {
      GameObject* b = GameObject::Create("Level", content);
      b->AddComponent<UIRect>();
      b->AddComponent<UIImage>();
      b->AddComponent<Button>();
      GameObject* label = GameObject::Create("Label", b);
      label->AddComponent<UIText>()->text = std::to_string(i + 1);
    }
    // The content is attached before the scroll position is set, because that position is a
    // fraction of the content's scroll range; 0.5 leaves buttons beyond both ends of the view.
    scroll->content = cr;
    scroll->SetVerticalNormalizedPosition(0.5f);
  }
};
}  // namespace

static void BM_UiLayoutAndDraw(benchmark::State& state) {
  Page page;
  DrawList list;
  for (auto _ : state) {
    // Clearing the list stops items from piling up over the iterations. Layout then runs ahead of
    // drawing so that the walk uses current rectangles, though nothing on the page changes between
    // passes.
    list.Clear();
    ui::UpdateLayouts();
    ui::DrawAll(list);
    benchmark::DoNotOptimize(list.items().size());
  }
}
BENCHMARK(BM_UiLayoutAndDraw);

static void BM_UiRaycast(benchmark::State& state) {
  Page page;
  // The rectangles are laid out once, outside the loop, so the raycast has placed elements to test
  // and is the only thing timed.
  ui::UpdateLayouts();
  UIRaycastHit hit;
  for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast({500, 900}, hit));
}
BENCHMARK(BM_UiRaycast);
