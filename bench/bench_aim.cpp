// One frame of aiming at a full 12 x 8 board: the launcher turns, the guide sweeps to the side
// wall and on into the grid (one reflection), every dot is placed and the draw list is built.
#include <benchmark/benchmark.h>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/LauncherTemplates.h"
#include "launcher/AimController.h"
#include "launcher/PlayerController.h"
#include "levels/BoardLayout.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

using namespace eng;
using namespace bubble;

namespace {

void BM_AimFrameFullBoard(benchmark::State& state) {
  Log::SetEcho(false);
  HeadlessBackend backend(108, 192, false);  // the draw list is built; no pixels are drawn
  Engine engine;
  engine.SetBackend(&backend);
  BubbleShooterBase* board = BuildBoardScene();
  PlayerController* launcher = AddLauncherToBoard(board);
  LevelLayout full(kBoardRows, std::vector<int32_t>(kBoardColumns, 0));
  for (int i = 0; i < kBoardRows; ++i)
    for (int j = 0; j < kBoardColumns; ++j) full[i][j] = (i * kBoardColumns + j) % 6;
  board->CreateLevel(full);
  engine.Step();
  // A finger held steep to the left: the guide meets the left wall first, then the grid.
  InputEvent down;
  down.type = InputEvent::Type::TouchDown;
  down.pos = Camera::main()->WorldToScreenPoint(launcher->transform().position() + Vec2{0, 3}.Rotated(65));
  backend.Inject(down);
  engine.Step();
  const AimController* aim = launcher->aimController.get();
  for (auto _ : state) engine.Step();
  state.counters["legs"] = static_cast<double>(aim->aimPoints.size() - 1);
  state.counters["dots"] = static_cast<double>(aim->aimSegments.size());
  state.counters["drawItems"] = static_cast<double>(engine.lastDrawList().items().size());
}
BENCHMARK(BM_AimFrameFullBoard)->Unit(benchmark::kMicrosecond);

// The guide alone at a full board, over a sweep of angles across the launcher's range (straight
// shots and bank shots off both walls): its path and its dots, without the rest of the frame.
void BM_AimGuideSweep(benchmark::State& state) {
  Log::SetEcho(false);
  HeadlessBackend backend(108, 192, false);
  Engine engine;
  engine.SetBackend(&backend);
  BubbleShooterBase* board = BuildBoardScene();
  PlayerController* launcher = AddLauncherToBoard(board);
  LevelLayout full(kBoardRows, std::vector<int32_t>(kBoardColumns, -1));
  for (int i = 0; i < kBoardRows / 2; ++i)
    for (int j = 0; j < kBoardColumns; ++j) full[i][j] = (i * kBoardColumns + j) % 6;
  board->CreateLevel(full);
  engine.Step();
  AimController* aim = launcher->aimController.get();
  const SpritePtr sprite = board->ReadyBubbleSprite();
  float angle = -69;
  size_t dots = 0;
  for (auto _ : state) {
    launcher->transform().SetRotation(angle);
    aim->ShowAim(*board, sprite);
    dots += aim->aimSegments.size();
    angle = angle >= 69 ? -69 : angle + 3;
  }
  state.counters["dots"] = benchmark::Counter(static_cast<double>(dots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AimGuideSweep)->Unit(benchmark::kMicrosecond);

}  // namespace
