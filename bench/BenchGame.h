#pragma once
// The real game for a benchmark: a fresh data folder, the packaged assets, the headless
// backend (drawing or not) and the scene the command line would start.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/storage/Assets.h"
#include "board/BubbleShooterBase.h"
#include "solver/ShotPlanner.h"
#include "versus/VersusMatch.h"

namespace benchgame {

using namespace eng;

// The real game on a fresh data folder, as the runner sets it up.
struct Game {
  explicit Game(const std::string& scene, const std::string& playFile = {}, bool draw = false, int width = 540,
                int height = 960)
      : Game(StartWith(playFile), playFile.empty() ? scene : std::string(), draw, width, height) {}
  // `scene` empty: the one the start names (a level image, a versus match).
  Game(const bubble::GameStart& start, const std::string& scene, bool draw, int width, int height)
      : dir(std::filesystem::temp_directory_path() / ("bc-bench-" + std::to_string(::getpid()))),
        backend(width, height, draw) {
    Log::SetEcho(false);
    std::filesystem::create_directories(dir);
    Assets().SetRoot(BC_SOURCE_ASSET_DIR);
    Application::SetPersistentDataPath(dir.string());
    Application::SetDataPath(dir.string());
    engine = std::make_unique<Engine>();
    engine->SetBackend(&backend);
    bubble::GameSetup setup;
    std::string error;
    bubble::SetUpGame(start, setup, error);
    engine->LoadSceneNow(scene.empty() ? setup.firstScene : scene);
  }
  ~Game() {
    bubble::ShutDownGame();
    engine.reset();
    Audio::SetDevice(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step();
  }
  void Mouse(InputEvent::Type t, float x, float y) {
    InputEvent e;
    e.type = t;
    e.pos = {x, y};
    backend.Inject(e);
  }
  static bubble::GameStart StartWith(const std::string& playFile) {
    bubble::GameStart start;
    start.playFile = playFile;
    return start;
  }
  std::filesystem::path dir;
  HeadlessBackend backend;
  std::unique_ptr<Engine> engine;
};

// The computer's decision in a two-player match's first round: the left board once the round's
// intro is over, and the plan the computer makes for it (as VersusCpu makes it).
struct VersusDecision {
  bubble::BubbleShooterBase* board = nullptr;
  bubble::PlannerContext ctx;
};
inline VersusDecision FirstRoundDecision(Game& run) {
  run.Frames(200);
  VersusDecision d;
  d.board = run.engine->FindObjectOfType<bubble::VersusMatch>()->sides[0].board.get();
  d.ctx.launcher = d.board->playerBubble->transform().position();
  d.ctx.maxAngle = 69;
  d.ctx.missesBeforeShift = bubble::VersusMatch::kShotsPerDrop;
  d.ctx.allowSwap = true;
  return d;
}

}  // namespace benchgame
