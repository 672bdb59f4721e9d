// What drawing only the changes costs: the damage of a full board while the guide follows the
// aim, and a whole frame of the main menu when only its background drifts.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "content/Content.h"
#include "platform/appinfo/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/image/Image.h"
#include "platform/image/Png.h"
#include "platform/render/DrawList.h"
#include "platform/sdl/SdlDrawListRenderer.h"
#include "platform/storage/Assets.h"

#include "BenchGame.h"

using namespace eng;
using benchgame::Game;

namespace {


// Every cell of the 8 x 12 board filled, in the six bubble colours.
std::string FullBoard(const std::filesystem::path& dir) {
  const Color32 colours[] = {{213, 94, 0, 255},   {240, 228, 66, 255}, {0, 158, 115, 255},
                             {86, 180, 233, 255}, {0, 114, 178, 255},  {204, 121, 167, 255}};
  Image img(8, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 8; ++x) img.SetPixel(x, y, colours[(x * 5 + y * 3) % 6]);
  std::filesystem::create_directories(dir);
  std::string path = (dir / "full.png").string(), error;
  SavePngFile(path, img, error);
  return path;
}

void BM_DamageFullBoardWhileAiming(benchmark::State& state) {
  const auto levelDir = std::filesystem::temp_directory_path() / ("bc-bench-level-" + std::to_string(::getpid()));
  Game game("LevelBased", FullBoard(levelDir));
  game.Frames(150);
  game.Mouse(InputEvent::Type::MouseDown, 540, 1400);
  game.Frames(2);
  // Two frames of the guide at different aims.
  DrawList frames[2];
  for (int i = 0; i < 2; ++i) {
    game.Mouse(InputEvent::Type::MouseMove, i ? 380.0f : 700.0f, 1000);
    game.Frames(2);
    frames[i] = game.engine->lastDrawList();
  }
  if (!SDL_WasInit(0)) SDL_Init(0);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  {
    SdlDrawListRenderer drawer(r, surface);
    drawer.Draw(frames[0], 540, 960);
    size_t rects = 0;
    int k = 1;
    for (auto _ : state) {
      rects += drawer.Damage(frames[k], 540, 960).size();
      k ^= 1;
    }
    state.counters["items"] = static_cast<double>(frames[0].items().size());
    state.counters["rects"] = benchmark::Counter(static_cast<double>(rects), benchmark::Counter::kAvgIterations);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  std::error_code ec;
  std::filesystem::remove_all(levelDir, ec);
}
BENCHMARK(BM_DamageFullBoardWhileAiming)->Unit(benchmark::kMicrosecond);

// A whole frame, drawn: update, draw list, damage and the software redraw of what changed; at
// the desktop's window size and at a phone's (390 x 844 page pixels, two pixels each).
void BM_MenuFrameOnlyTheBackgroundMoving(benchmark::State& state) {
  Game game("MainMenu", {}, /*draw=*/true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  game.Frames(120);  // past the entrance
  long changed = 0;
  for (auto _ : state) {
    game.engine->Step();
    changed += game.backend.LastFrameChanged();
  }
  state.counters["changedFrames"] = benchmark::Counter(static_cast<double>(changed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuFrameOnlyTheBackgroundMoving)->Args({540, 960})->Args({780, 1688})->Unit(benchmark::kMicrosecond);

}  // namespace
