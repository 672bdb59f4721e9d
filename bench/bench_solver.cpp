// The solver: one whole puzzle game of a nine-row level, searched shot by shot and played on
// the real board in an engine of its own (the target is well under 50 ms a game).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "levels/BoardLayout.h"
#include "platform/core/Log.h"
#include "rating/SolverGame.h"

using namespace bubble;

namespace {

LevelLayout NineRows() {
  const std::vector<std::string> art = {
      "00112233", "0112233.", "22330011", "2330011.", "11002233",
      "1002233.", "33221100", "3221100.", "00332211",
  };
  LevelLayout l(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  for (size_t i = 0; i < art.size(); ++i)
    for (size_t j = 0; j < art[i].size(); ++j) l[i][j] = art[i][j] == '.' ? -1 : art[i][j] - '0';
  return l;
}

void BM_SolverGameNineRows(benchmark::State& state) {
  eng::Log::SetEcho(false);
  const LevelLayout level = NineRows();
  uint64_t seed = 1;
  int64_t shots = 0;
  for (auto _ : state) {
    GameResult g = SolverGame::Play(level, seed++);
    shots += g.shots;
    benchmark::DoNotOptimize(g.won);
  }
  state.counters["shots_per_game"] = benchmark::Counter(static_cast<double>(shots) / static_cast<double>(state.iterations()));
  eng::Log::SetEcho(true);
}
BENCHMARK(BM_SolverGameNineRows)->Unit(benchmark::kMillisecond);

}  // namespace
