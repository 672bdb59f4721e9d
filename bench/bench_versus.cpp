// A versus frame against a puzzle frame, both busy, drawn into a 1280 x 720 window's image (the
// landscape layout shows both boards at the puzzle board's size): the versus frame should cost
// at most 1.5 times the puzzle one. Every board is played alike: from a round's starting layout
// (five full rows, five colours), by the computer's HARD hand (the shot it picks, its aim
// error, its thinking time with the launcher turning, the fire through the launcher), so each
// frame has a launcher turning or a shot flying, bursting and falling, and its HUD counting. The
// computer's thinking is part of a versus frame against it; a person's is not. And one
// decision of the computer at each strength on a round's starting board: it must fit in a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "launcher/PlayerController.h"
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

constexpr uint64_t kSeed = 3;

// A person playing as the computer's HARD hand does (VersusCpu): once the launcher is ready it
// picks its shot, turns the launcher towards it in whole degrees while it thinks, and fires
// through the launcher when its thinking time is up. The pick is the person's, not the
// frame's: it is not timed.
class Hand {
 public:
  explicit Hand(uint64_t seed) : person_(seed, StrengthOf(VersusSeat::CpuHard).aimError) {}

  void Play(benchmark::State& state, BubbleShooterBase& board, PlayerController& launcher) {
    if (board.IsGameOver() || board.IsGamePaused() || !board.CanShootBubble()) {
      thinking_ = false;
      return;
    }
    if (!thinking_) {
      state.PauseTiming();
      PlannerContext ctx;
      ctx.launcher = board.playerBubble ? board.playerBubble->transform().position() : launcher.transform().position();
      ctx.maxAngle = launcher.maxPlayerRotation - 1.0f;
      ctx.missesBeforeShift = std::max(1, board.shotsBeforeMove);
      ctx.allowSwap = true;
      const ShotChoice c = person_.Choose(board, ctx);
      target_ = c.found ? c.degrees : 0.0f;
      swap_ = c.found && c.swap;
      fireAt_ = Time::time() + StrengthOf(VersusSeat::CpuHard).thinkSeconds;
      thinking_ = true;
      state.ResumeTiming();
    }
    Transform& t = launcher.transform();
    const float step = 200 * Time::deltaTime();  // VersusCpu's turnSpeed
    const float now = t.rotation();
    const float next = std::fabs(target_ - now) <= step ? target_ : now + (target_ > now ? step : -step);
    t.SetRotation(std::round(next));
    if (Time::time() < fireAt_) return;
    thinking_ = false;
    if (swap_) board.SwapLauncherBubbles();
    launcher.FireAt(target_);
  }

 private:
  PersonModel person_;
  bool thinking_ = false;
  double fireAt_ = 0;
  float target_ = 0;
  bool swap_ = false;
};

// The puzzle scene with its HUD and rules, its board dealt the versus rounds' layouts one after
// the other (a new game once one is won or lost).
void BM_PuzzleFrameBusy(benchmark::State& state) {
  GameStart start;
  start.level = 3;
  Run run(start, "LevelBased");
  Hand hand(kSeed * 2 + 1);
  int32_t round = 0;
  Ref<BubbleShooterBase> board;
  Ref<PlayerController> launcher;
  for (auto _ : state) {
    if (!board || board->IsGameOver() || !board->HasShotsToCome()) {
      state.PauseTiming();
      if (board) run.engine->LoadSceneNow("LevelBased");
      for (int k = 0; k < 150; ++k) run.engine->Step();  // the ready hold
      board = run.engine->FindObjectOfType<BubbleShooterBase>();
      launcher = run.engine->FindObjectOfType<PlayerController>();
      board->CreateLevel(VersusMatch::RoundLayout(kSeed, ++round, board->initialRows, board->numberOfColumns));
      run.engine->Step();  // the new board's first drawing, as a versus round's comes in its intro
      state.ResumeTiming();
      continue;
    }
    hand.Play(state, *board, *launcher);
    run.engine->Step();
  }
}
BENCHMARK(BM_PuzzleFrameBusy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A match from `seats`; `hands` play the people's sides as above.
void VersusFrames(benchmark::State& state, const char* seats, bool hands) {
  GameStart start;
  start.versus = seats;
  start.seed = kSeed;
  Run run(start, "");
  Ref<VersusMatch> match = run.engine->FindObjectOfType<VersusMatch>();
  Hand people[2] = {Hand(kSeed * 2 + 1), Hand(kSeed * 2 + 2)};
  bool between = true;
  for (auto _ : state) {
    if (!match->Playing() || between) {
      // Between rounds nothing is busy: those frames are not the ones measured, nor the one
      // that takes the round's banner away (the puzzle's ready hold is not measured either).
      state.PauseTiming();
      between = !match->Playing();
      if (match->phase == VersusMatch::Phase::MatchOver) match->Rematch();
      run.engine->Step();
      state.ResumeTiming();
      continue;
    }
    if (hands)
      for (int32_t k = 0; k < 2; ++k) people[k].Play(state, *match->sides[k].board, *match->sides[k].launcher);
    run.engine->Step();
  }
}

// Against the computer, both sides its: each frame has its share of the two hands' thinking.
void BM_VersusFrameBothBusy(benchmark::State& state) { VersusFrames(state, "cpu-hard,cpu-hard", false); }
BENCHMARK(BM_VersusFrameBothBusy)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Two people on one device, playing as the hands above.
void BM_VersusFrameTwoPeople(benchmark::State& state) { VersusFrames(state, "player,player2", true); }
BENCHMARK(BM_VersusFrameTwoPeople)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The computer's whole decision for one shot on the first round's board, as it takes it when
// its launcher is ready.
void BM_CpuDecision(benchmark::State& state) {
  GameStart start;
  start.versus = "player,player2";
  Run run(start, "");
  benchgame::VersusDecision d = benchgame::FirstRoundDecision(run);
  BubbleShooterBase& board = *d.board;
  PlannerContext ctx = d.ctx;
  const CpuStrength strength = StrengthOf(static_cast<VersusSeat>(state.range(0)));
  PersonModel hand(1, strength.aimError);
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
