// The hint: one planner answer for the bubble ready to fire, on the live board of a play scene
// (the target: well inside one 16.7 ms frame on the desktop). Boards: a daily puzzle (nine
// rows, five colours) and a full 12 x 8 board of six colours, the planner's worst case.
#include <benchmark/benchmark.h>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "levels/BoardLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "rating/DailyPuzzle.h"
#include "solver/ShotHint.h"

using namespace eng;
using namespace bubble;

namespace {

void RunHint(benchmark::State& state, const LevelLayout& layout) {
  Log::SetEcho(false);
  HeadlessBackend backend(108, 192, false);
  Engine engine;
  engine.SetBackend(&backend);
  BubbleShooterBase* board = BuildBoardScene();
  board->CreateLevel(layout);
  for (int k = 0; k < 120; ++k) engine.Step();
  int64_t bursts = 0;
  for (auto _ : state) {
    const ShotChoice c = ShotHint::Ask(*board, 3);
    bursts += c.found;
    benchmark::DoNotOptimize(c.degrees);
  }
  state.counters["found"] = static_cast<double>(bursts) / static_cast<double>(state.iterations());
  Log::SetEcho(true);
}

void BM_HintDailyBoard(benchmark::State& state) {
  RunHint(state, DailyGenerator::ToLayout(DailyGenerator::Candidate({2027, 1, 15}, 0)));
}
BENCHMARK(BM_HintDailyBoard)->Unit(benchmark::kMillisecond);

void BM_HintFullBoard(benchmark::State& state) {
  LevelLayout full(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  for (int i = 0; i < kBoardRows - 2; ++i)
    for (int j = 0; j < kBoardColumns; ++j) full[i][j] = (i * 5 + j * 7) % 6;
  RunHint(state, full);
}
BENCHMARK(BM_HintFullBoard)->Unit(benchmark::kMillisecond);

}  // namespace
