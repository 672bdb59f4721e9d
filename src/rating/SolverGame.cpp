#include "rating/SolverGame.h"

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

struct Tally {
  bool won = false, lost = false;
  int expectI = -1, expectJ = -1, expectColour = -1;
  int mispredicted = 0;
};

}  // namespace

// The game between two calls of Advance: where in the round of a shot it stands.
struct SolverGame::Game {
  Game(uint64_t seed, const SolverOptions& o) : options(o), person(seed, o.player.aimError) {}
  enum class Phase { NextShot, Settling, Flying, Over };
  SolverOptions options;
  PersonModel person;
  SolverClock clock;
  std::unique_ptr<Engine> engine;
  BubbleShooterBase* board = nullptr;
  LevelManager* rules = nullptr;
  Tally tally;
  Phase phase = Phase::Over;
  int frames = 0;
  int32_t rowsBefore = 0;

  void Step(double dt) {
    clock.now += dt;
    engine->Step();
  }
  bool Settled() const {
    return tally.won || tally.lost || (board->CanShootBubble() && !board->playerBubble->IsMoving);
  }
  void Aim(GameResult& result);
  // One piece of the round: at most one engine frame. Returns whether a frame was stepped.
  bool Next(GameResult& result);
  void Finish(GameResult& result);
};

SolverGame::SolverGame(const LevelLayout& layout, uint64_t seed, const SolverOptions& options)
    : game_(std::make_unique<Game>(seed, options)) {
  Engine::Scope restore(nullptr);  // the engine current before is current again at the end
  Game& g = *game_;
  g.engine = std::make_unique<Engine>();
  Engine& engine = *g.engine;
  engine.SetBackend(&g.clock);
  engine.silentLog = true;
  Random::Seed(seed);

  engine.BeginBuild();
  Instantiate(SettingsManagerTemplate());
  Instantiate(LevelLoaderTemplate());
  engine.EndBuild();
  BoardSceneOptions sceneOptions;
  sceneOptions.withCamera = false;
  BubbleShooterBase* board = g.board = BuildBoardScene(sceneOptions);
  GameObject* rules = GameObject::Create("LevelManager");
  GameObject* panels = GameObject::Create("Panels");
  auto* lm = g.rules = rules->AddComponent<LevelManager>();
  lm->bubbleShooterBase = board;
  lm->gameWinUI = panels->AddComponent<GameWinUILevel>();
  lm->gameOverUI = panels->AddComponent<GameOverUILevel>();
  g.Step(kFlightFrame);  // the rules start: they read the move count

  Tally& tally = g.tally;
  board->BubblesFinished.Add(&tally, std::function<void()>([&tally] { tally.won = true; }));
  board->GameOver.Add(&tally, std::function<void()>([&tally] { tally.lost = true; }));
  board->MoveMade.Add(&tally, std::function<void(MoveType)>([&tally, board](MoveType) {
    const Bubble* c = board->GetBubbleAt(tally.expectI, tally.expectJ);
    if (tally.expectI >= 0 && (!c || c->BubbleType() != tally.expectColour)) ++tally.mispredicted;
  }));

  if (!board->CreateLevel(layout)) {
    result_.error = "the layout does not fit the board";
    return;
  }
  result_.played = true;
  g.phase = Game::Phase::NextShot;
}

SolverGame::~SolverGame() {
  Game& g = *game_;
  if (g.board) {
    Engine::Scope inside(g.engine.get());
    g.board->BubblesFinished.Remove(&g.tally);
    g.board->GameOver.Remove(&g.tally);
    g.board->MoveMade.Remove(&g.tally);
  }
}

bool SolverGame::Over() const { return game_->phase == Game::Phase::Over; }

bool SolverGame::Advance(int32_t frames) {
  Game& g = *game_;
  if (g.phase == Game::Phase::Over) return true;
  Engine::Scope inside(g.engine.get());
  for (int32_t stepped = 0; stepped < frames && g.phase != Game::Phase::Over;)
    stepped += g.Next(result_) ? 1 : 0;
  return g.phase == Game::Phase::Over;
}

GameResult SolverGame::Play(const LevelLayout& layout, uint64_t seed, const SolverOptions& options) {
  SolverGame game(layout, seed, options);
  while (!game.Advance(1 << 20)) {
  }
  return game.result();
}

// The round of one shot: the board settles (long frames), one flight-length frame lets the
// launcher come ready, the player aims and fires, the shot flies (flight frames).
bool SolverGame::Game::Next(GameResult& result) {
  switch (phase) {
    case Phase::NextShot:
      if (tally.won || tally.lost || result.shots >= options.maxShots) {
        Finish(result);
        return false;
      }
      frames = 0;
      phase = Phase::Settling;
      [[fallthrough]];
    case Phase::Settling:
      if (!Settled() && frames++ < kMaxFramesPerShot) {
        Step(kSettleFrame);
        return true;
      }
      if (tally.won || tally.lost || !Settled()) {
        Finish(result);
        return false;
      }
      // The shot's first piece is flown inside the call that fires it, at the frame's length.
      Step(kFlightFrame);
      if (!Settled() || tally.won || tally.lost) {
        phase = Phase::NextShot;
        return true;
      }
      Aim(result);
      frames = 0;
      phase = Phase::Flying;
      return true;
    case Phase::Flying:
      if (board->playerBubble->IsMoving && frames++ < kMaxFramesPerShot) {
        Step(kFlightFrame);
        return true;
      }
      if (board->numberOfRows < rowsBefore) result.shiftsAt.push_back(result.shots);
      phase = Phase::NextShot;
      return false;
    case Phase::Over: return false;
  }
  return false;
}

void SolverGame::Game::Aim(GameResult& result) {
  const bool asPerson = options.player.kind == PlayerModel::Kind::Person;
  PlannerContext ctx;
  ctx.launcher = board->playerBubble->transform().position();
  ctx.maxAngle = launcherscene::kMaxRotation - 1.0f;
  ctx.lookAhead = options.lookAhead;
  ctx.allowSwap = options.swap;
  const int32_t n = rules->shiftBubblesDownAfterMoves;
  ctx.missesBeforeShift = n <= 0 ? 1 : std::max(1, n - rules->movesCounter);
  const ShotChoice choice = asPerson ? person.Choose(*board, ctx) : ShotPlanner::Choose(*board, ctx);
  if (choice.swap && board->SwapLauncherBubbles()) ++result.swaps;
  // A person's hand may send the shot elsewhere than the cell it chose: nothing to check.
  tally.expectI = choice.found && !asPerson ? choice.cell.i : -1;
  tally.expectJ = choice.cell.j;
  tally.expectColour = board->playerBubble->BubbleType();

  rowsBefore = board->numberOfRows;
  board->player->transform().SetRotation(choice.found ? choice.degrees : 0.0f);
  board->ShootBubble();
  ++result.shots;
}

void SolverGame::Game::Finish(GameResult& result) {
  phase = Phase::Over;
  result.won = tally.won;
  for (int32_t i = 0; i < board->numberOfRows; ++i)
    for (int32_t j = 0; j < board->numberOfColumns; ++j)
      if (const Bubble* c = board->GetBubbleAt(i, j); c && c->BubbleType() >= 0) ++result.bubblesLeft;
  result.mispredicted = tally.mispredicted;
}

}  // namespace bubble
