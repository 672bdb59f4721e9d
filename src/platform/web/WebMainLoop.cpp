#include "platform/web/WebMainLoop.h"

#include <emscripten.h>

#include <utility>

namespace eng::web {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
  double frames = 0;
};

void Tick(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  bool more = loop->frame();
  // The page can tell the game is running, and how far (its test waits on frames this way).
  EM_ASM({ Module["bcFrames"] = $0; }, ++loop->frames);
  if (more) return;
  emscripten_cancel_main_loop();
  loop->finish();
  delete loop;
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
  // fps 0: the browser's requestAnimationFrame paces the frames (and pauses them in a hidden
  // tab); no simulated infinite loop, so main returns normally and its locals are destroyed.
  emscripten_set_main_loop_arg(Tick, new Loop{std::move(frame), std::move(finish)}, 0, 0);
}

}  // namespace eng::web
