// Level creation and the launcher's colour scan on a full 12 x 8 board, headless.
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

struct BoardBench {
  BoardBench() : backend(108, 192, false) {
    Log::SetEcho(false);
    engine.SetBackend(&backend);
    board = BuildBoardScene();
    // Every colour on every cell, so the colour scan has to reach the last colour.
    for (int i = 0; i < kBoardRows; ++i)
      for (int j = 0; j < kBoardColumns; ++j) full[i][j] = (i * kBoardColumns + j) % 6;
    // The last colour first appears in the last cell: the scan reads the whole board.
    for (int i = 0; i < kBoardRows; ++i)
      for (int j = 0; j < kBoardColumns; ++j)
        if (full[i][j] == 5) full[i][j] = 4;
    full[kBoardRows - 1][kBoardColumns - 1] = 5;
  }
  HeadlessBackend backend;  // outlives the engine that draws with it
  Engine engine;
  BubbleShooterBase* board = nullptr;
  LevelLayout full = LevelLayout(kBoardRows, std::vector<int32_t>(kBoardColumns, 0));
};

void BM_CreateLevelFullBoard(benchmark::State& state) {
  BoardBench b;
  for (auto _ : state) benchmark::DoNotOptimize(b.board->CreateLevel(b.full));
}
BENCHMARK(BM_CreateLevelFullBoard);

void BM_GetRemainingColorsFullBoard(benchmark::State& state) {
  BoardBench b;
  b.board->CreateLevel(b.full);
  for (auto _ : state) benchmark::DoNotOptimize(b.board->GetRemainingColors());
}
BENCHMARK(BM_GetRemainingColorsFullBoard);

}  // namespace
