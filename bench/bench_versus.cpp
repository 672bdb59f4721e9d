// A versus frame against a puzzle frame, both busy (shots flying, bursting and falling), drawn
// into a 1280 x 720 window's image (the landscape layout shows both boards): the versus frame
// should cost at most 1.5 times the puzzle one. And one decision of the computer at each
// strength on a round's starting board: it must fit in a frame.
#include <benchmark/benchmark.h>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "solver/PersonModel.h"
#include "solver/ShotPlanner.h"
#include "versus/VersusCpu.h"
#include "versus/VersusMatch.h"

#include "BenchGame.h"

using namespace eng;
using namespace bubble;

namespace {

// Both drawn into a 1280 x 720 window's image.
struct Run : benchgame::Game {
  Run(const GameStart& start, const std::string& scene) : Game(start, scene, true, 1280, 720) {}
};

void BM_PuzzleFrameBusy(benchmark::State& state) {
  GameStart start;
  start.level = 3;
  Run run(start, "LevelBased");
  float angle = 0;
  for (auto _ : state) {
    BubbleShooterBase* board = run.engine->FindObjectOfType<BubbleShooterBase>();
    if (!board || board->IsGameOver() || board->IsGamePaused() || !board->HasShotsToCome()) {
      state.PauseTiming();
      if (board && (board->IsGameOver() || !board->HasShotsToCome())) run.engine->LoadSceneNow("LevelBased");
      for (int k = 0; k < 150; ++k) run.engine->Step();  // the ready hold
      state.ResumeTiming();
      continue;
    }
    if (board->CanShootBubble()) {
      // A spread of shots at angles that never repeat exactly (as a hand aims), fired the moment
      // the launcher is ready: the board is never idle.
      angle = angle > 40 ? angle - 80.7f : angle + 13.37f;
      board->player->transform().SetRotation(angle);
      board->ShootBubble();
    }
    run.engine->Step();
  }
}
BENCHMARK(BM_PuzzleFrameBusy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_VersusFrameBothBusy(benchmark::State& state) {
  GameStart start;
  start.versus = "cpu-hard,cpu-hard";
  start.seed = 3;
  Run run(start, "");
  for (auto _ : state) {
    VersusMatch* match = run.engine->FindObjectOfType<VersusMatch>();
    if (!match || !match->Playing()) {
      // Between rounds nothing is busy: those frames are not the ones measured.
      state.PauseTiming();
      if (match && match->phase == VersusMatch::Phase::MatchOver) match->Rematch();
      run.engine->Step();
      state.ResumeTiming();
      continue;
    }
    run.engine->Step();
  }
}
BENCHMARK(BM_VersusFrameBothBusy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The computer's whole decision for one shot on the first round's board, as it takes it when
// its launcher is ready.
void BM_CpuDecision(benchmark::State& state) {
  GameStart start;
  start.versus = "player,player2";
  Run run(start, "");
  for (int k = 0; k < 200; ++k) run.engine->Step();
  VersusMatch* match = run.engine->FindObjectOfType<VersusMatch>();
  BubbleShooterBase& board = *match->sides[0].board;
  const CpuStrength strength = StrengthOf(static_cast<VersusSeat>(state.range(0)));
  PersonModel hand(1, strength.aimError);
  PlannerContext ctx;
  ctx.launcher = board.playerBubble->transform().position();
  ctx.maxAngle = 69;
  ctx.missesBeforeShift = VersusMatch::kShotsPerDrop;
  ctx.allowSwap = true;
  ctx.lookAhead = strength.lookAhead;
  for (auto _ : state) {
    ShotChoice c = strength.lookAhead ? ShotPlanner::Choose(board, ctx) : hand.Choose(board, ctx);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_CpuDecision)
    ->Arg(static_cast<int>(VersusSeat::CpuEasy))
    ->Arg(static_cast<int>(VersusSeat::CpuNormal))
    ->Arg(static_cast<int>(VersusSeat::CpuHard))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
