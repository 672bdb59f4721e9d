// A game and solver games in one process, on one thread: solver games played between the
// game's frames change nothing of the game (its dump and its screen are those of a run
// without them), and the game changes nothing of theirs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "platform/app/Dump.h"
#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/image/Image.h"
#include "platform/storage/Assets.h"
#include "platform/storage/TestTempDir.h"
#include "solver/LayoutArt.h"
#include "rating/SolverGame.h"

namespace {
using namespace eng;
using namespace bubble;

struct GameRun {
  std::string dump;
  Image screen;
  std::vector<std::pair<uint64_t, GameResult>> solved;  // seed, result
};

const LevelLayout& SolverLevel() {
  static const LevelLayout level = Art({"01230123", "1230123.", "23012301", "3012301."});
  return level;
}

// A puzzle level aimed, fired and played on for a few seconds; with `solverBeside`, a solver
// game is stepped a little between every two of the game's frames and one is played whole
// in the middle of a frame's gap.
GameRun PlayLevel(bool solverBeside) {
  GameRun run;
  bctest::TempDir dir;
  Application::SetPersistentDataPath(dir.path());
  Application::SetDataPath(dir.path());
  {
    Engine engine;
    HeadlessBackend backend(108, 192, true);
    engine.SetBackend(&backend);
    GameSetup setup;
    std::string error;
    GameStart start;
    start.level = 2;
    EXPECT_TRUE(SetUpGame(start, setup, error)) << error;
    EXPECT_TRUE(engine.LoadSceneNow("LevelBased"));
    using T = InputEvent::Type;
    for (auto [frame, type, x, y] : {std::tuple{150L, T::MouseDown, 540.f, 1300.f}, {160L, T::MouseMove, 300.f, 1000.f},
                                     {170L, T::MouseUp, 300.f, 1000.f}, {260L, T::MouseDown, 540.f, 1300.f},
                                     {270L, T::MouseMove, 800.f, 1000.f}, {280L, T::MouseUp, 800.f, 1000.f}}) {
      InputEvent e;
      e.type = type;
      e.pos = {x, y};
      backend.InjectAt(frame, e);
    }
    std::unique_ptr<SolverGame> beside;
    for (int frame = 0; frame < 400; ++frame) {
      engine.Step();
      if (!solverBeside) continue;
      if (!beside) beside = std::make_unique<SolverGame>(SolverLevel(), 3);
      if (beside->Advance(5)) {
        run.solved.emplace_back(3, beside->result());
        beside.reset();
      }
      if (frame == 200) run.solved.emplace_back(4, SolverGame::Play(SolverLevel(), 4));
    }
    EXPECT_EQ(Engine::Current(), &engine);
    run.dump = Dump::Build();
    EXPECT_TRUE(backend.CaptureImage(run.screen));
    ShutDownGame();
  }
  Application::SetPersistentDataPath("");
  Application::SetDataPath("");
  return run;
}

TEST(SolverBesideGame, NeitherTheGameNorTheSolverGamesDisturbTheOther) {
  Log::SetEcho(false);
  Assets().SetRoot(BC_SOURCE_ASSET_DIR);
  const GameRun alone = PlayLevel(false), together = PlayLevel(true);
  EXPECT_NE(alone.dump.find("\"score\""), std::string::npos) << alone.dump.substr(0, 400);
  EXPECT_EQ(together.dump, alone.dump);
  ASSERT_EQ(together.screen.width(), alone.screen.width());
  ASSERT_EQ(together.screen.byteSize(), alone.screen.byteSize());
  EXPECT_EQ(std::memcmp(together.screen.data(), alone.screen.data(), alone.screen.byteSize()), 0) << "the screen differs";

  ASSERT_GE(together.solved.size(), 2u);
  for (const auto& [seed, g] : together.solved) {
    const GameResult own = SolverGame::Play(SolverLevel(), seed);  // with no game beside it
    ASSERT_TRUE(g.played) << g.error;
    EXPECT_EQ(g.won, own.won) << "seed " << seed;
    EXPECT_EQ(g.shots, own.shots) << "seed " << seed;
    EXPECT_EQ(g.shiftsAt, own.shiftsAt) << "seed " << seed;
    EXPECT_EQ(g.bubblesLeft, own.bubblesLeft) << "seed " << seed;
  }
  Audio::SetDevice(nullptr);
  Log::SetEcho(true);
}

}  // namespace
