#include "solver/SolverGame.h"

#include <functional>

#include "board/Bubble.h"
#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "content/ServiceTemplates.h"
#include "modes/LevelManager.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "solver/ShotPlanner.h"
#include "ui/GameOverUILevel.h"
#include "ui/GameWinUILevel.h"

namespace bubble {

using namespace eng;

namespace {

constexpr double kFlightFrame = 1.0 / 60.0;
// The engine caps a frame at a third of a second; bursts, falls and reloads are stepped at
// that, which keeps their fixed-step pacing and takes a few frames per shot.
constexpr double kSettleFrame = 1.0 / 3.0;
// Bounds each wait, so a board that never settles cannot hang the game: 4000 settling frames are
// about 1333 s of game time, 4000 flight frames about 67 s.
constexpr int kMaxFramesPerShot = 4000;

// The engine's clock for a solver game: time moves by what the game asks for, no input
// arrives and nothing is drawn.
class SolverClock : public Backend {
 public:
  double NowSeconds() override { return now; }
  void PollEvents(long, std::vector<InputEvent>&) override {}
  void Present(const DrawList&) override {}
  bool SaveScreenshot(const std::string&, std::string& error) override {
    error = "a solver game has no display";
    return false;
  }
  double now = 0;
};

// Filled by the board's event handlers during play. The expect fields hold the planned cell and
// colour of the shot in flight; a negative expectI switches the comparison off.
struct Tally {
  bool won = false, lost = false;
  int expectI = -1, expectJ = -1, expectColour = -1;
  int mispredicted = 0;
};

}  // namespace

GameResult SolverGame::Play(const LevelLayout& layout, uint64_t seed, const SolverOptions& options) {
  GameResult result;
  if (Engine::Exists()) {
    result.error = "a solver game needs an engine of its own, and one is running";
    return result;
  }
  SolverClock clock;
  Engine engine;
  engine.SetBackend(&clock);
  Random::Seed(seed);
  auto step = [&](double dt) {
    clock.now += dt;
    engine.Step();
  };

  engine.BeginBuild();
  Instantiate(SettingsManagerTemplate());
  Instantiate(LevelLoaderTemplate());
  engine.EndBuild();
  BoardSceneOptions sceneOptions;
  sceneOptions.withCamera = false;
  BubbleShooterBase* board = BuildBoardScene(sceneOptions);
  GameObject* rules = GameObject::Create("LevelManager");
  GameObject* panels = GameObject::Create("Panels");
  auto* lm = rules->AddComponent<LevelManager>();
  lm->bubbleShooterBase = board;
  lm->gameWinUI = panels->AddComponent<GameWinUILevel>();
  lm->gameOverUI = panels->AddComponent<GameOverUILevel>();
  step(kFlightFrame);  // the rules start: they read the move count

  Tally tally;
  board->BubblesFinished.Add(&tally, std::function<void()>([&tally] { tally.won = true; }));
  board->GameOver.Add(&tally, std::function<void()>([&tally] { tally.lost = true; }));
  board->MoveMade.Add(&tally, std::function<void(MoveType)>([&tally, board](MoveType) {
    const Bubble* c = board->GetBubbleAt(tally.expectI, tally.expectJ);
    if (tally.expectI >= 0 && (!c || c->BubbleType() != tally.expectColour)) ++tally.mispredicted;
  }));

  if (!board->CreateLevel(layout)) {
    result.error = "the layout does not fit the board";
    return result;
  }
  result.played = true;

  PersonModel person(seed, options.player.aimError);
  const bool asPerson = options.player.kind == PlayerModel::Kind::Person;
  auto settled = [&] { return tally.won || tally.lost || (board->CanShootBubble() && !board->playerBubble->IsMoving); };
  while (!tally.won && !tally.lost && result.shots < options.maxShots) {
    int frames = 0;
    while (!settled() && frames++ < kMaxFramesPerShot) step(kSettleFrame);
    if (tally.won || tally.lost || !settled()) break;
    // The shot's first piece is flown inside the call that fires it, at the frame's length.
    step(kFlightFrame);
    if (!settled() || tally.won || tally.lost) continue;

    PlannerContext ctx;
    ctx.launcher = board->playerBubble->transform().position();
    ctx.maxAngle = launcherscene::kMaxRotation - 1.0f;
    ctx.lookAhead = options.lookAhead;
    ctx.allowSwap = options.swap;
    const int32_t n = lm->shiftBubblesDownAfterMoves;
    ctx.missesBeforeShift = n <= 0 ? 1 : std::max(1, n - lm->movesCounter);
    const ShotChoice choice = asPerson ? person.Choose(*board, ctx) : ShotPlanner::Choose(*board, ctx);
    if (choice.swap && board->SwapLauncherBubbles()) ++result.swaps;
    // A person's hand may send the shot elsewhere than the cell it chose: nothing to check.
    tally.expectI = choice.found && !asPerson ? choice.cell.i : -1;
    tally.expectJ = choice.cell.j;
    tally.expectColour = board->playerBubble->BubbleType();

    const int32_t rowsBefore = board->numberOfRows;
    board->player->transform().SetRotation(choice.found ? choice.degrees : 0.0f);
    board->ShootBubble();
    ++result.shots;
    frames = 0;
    while (board->playerBubble->IsMoving && frames++ < kMaxFramesPerShot) step(kFlightFrame);
    if (board->numberOfRows < rowsBefore) result.shiftsAt.push_back(result.shots);
  }
  result.won = tally.won;
  for (int32_t i = 0; i < board->numberOfRows; ++i)
    for (int32_t j = 0; j < board->numberOfColumns; ++j)
      if (const Bubble* c = board->GetBubbleAt(i, j); c && c->BubbleType() >= 0) ++result.bubblesLeft;
  result.mispredicted = tally.mispredicted;
  board->BubblesFinished.Remove(&tally);
  board->GameOver.Remove(&tally);
  board->MoveMade.Remove(&tally);
  return result;
}

}  // namespace bubble
