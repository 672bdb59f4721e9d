// The computer's choice a step at a time, as a browser frame with a slice budget works it out:
// how many steps one choice takes and what the longest of them costs (a slice can end only
// between steps, so a frame goes over its budget by at most one step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "solver/PersonModel.h"
#include "versus/VersusCpu.h"
#include "versus/VersusMatch.h"

#include "BenchGame.h"

using namespace eng;
using namespace bubble;

namespace {

void BM_CpuChoiceStepByStep(benchmark::State& state) {
  bubble::GameStart start;
  start.versus = "player,player2";
  benchgame::Game run(start, "", false, 540, 960);
  benchgame::VersusDecision d = benchgame::FirstRoundDecision(run);
  BubbleShooterBase& board = *d.board;
  const PlannerContext& ctx = d.ctx;
  PersonModel hand(1, StrengthOf(static_cast<VersusSeat>(state.range(0))).aimError);
  // Each step's cost is the least it took over the runs: the same board gives the same steps,
  // and the least is the step's own cost without the machine's interruptions.
  std::vector<double> least;
  long choices = 0;
  for (auto _ : state) {
    ShotChoice choice;
    PlanSteps work = hand.ChooseSteps(&board, ctx, &choice);
    size_t k = 0;
    for (bool more = true; more; ++k) {
      const auto from = std::chrono::steady_clock::now();
      more = work.Step();
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
      if (k >= least.size()) least.push_back(took);
      else least[k] = std::min(least[k], took);
    }
    ++choices;
    benchmark::DoNotOptimize(choice);
  }
  state.counters["steps_per_choice"] = static_cast<double>(least.size());
  state.counters["longest_step_us"] = least.empty() ? 0 : *std::max_element(least.begin(), least.end()) * 1e6;
}
BENCHMARK(BM_CpuChoiceStepByStep)
    ->Arg(static_cast<int>(VersusSeat::CpuEasy))
    ->Arg(static_cast<int>(VersusSeat::CpuHard))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
