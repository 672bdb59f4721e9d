// The shot's per-step grid test and the floating-group search, on the fullest board.
#include <benchmark/benchmark.h>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "levels/BoardLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"

using namespace eng;
using namespace bubble;

namespace {

struct FlightBench {
  FlightBench() : backend(108, 192, false) {
    Log::SetEcho(false);
    engine.SetBackend(&backend);
    board = BuildBoardScene();
    LevelLayout full(kBoardRows, std::vector<int32_t>(kBoardColumns, 0));
    for (int i = 0; i < kBoardRows; ++i)
      for (int j = 0; j < kBoardColumns; ++j) full[i][j] = (i + j) % 6;
    board->CreateLevel(full);
  }
  HeadlessBackend backend;  // outlives the engine that draws with it
  Engine engine;
  BubbleShooterBase* board = nullptr;
};

// Worst case: the shot at the launcher touches nothing, so every one of the 96 cells is tested.
void BM_FlightGridTestFullBoardMiss(benchmark::State& state) {
  FlightBench b;
  const Vec2 at = b.board->playerBubbleSpawnPoint->transform().position();
  for (auto _ : state) benchmark::DoNotOptimize(b.board->HitsGridBubble(at));
}
BENCHMARK(BM_FlightGridTestFullBoardMiss);

// Every bubble anchored: one search that visits all 96 cells and finds nothing floating.
void BM_FindFloatingClustersFullBoard(benchmark::State& state) {
  FlightBench b;
  for (auto _ : state) benchmark::DoNotOptimize(b.board->FindFloatingClusters());
}
BENCHMARK(BM_FindFloatingClustersFullBoard);

}  // namespace
