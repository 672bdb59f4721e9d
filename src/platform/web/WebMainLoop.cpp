#include "platform/web/WebMainLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

namespace eng::web {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
  double frames = 0;
};

bool g_asleep = false;
int g_sleeps = 0;  // which sleep a timer belongs to: an earlier one's timer must not end a later one

void Wake() {
  if (!g_asleep) return;
  g_asleep = false;
  emscripten_resume_main_loop();  // the next frame comes with the next animation frame
}

void WakeOnTimer(void* sleep) {
  if (reinterpret_cast<intptr_t>(sleep) == g_sleeps) Wake();
}

// Every event SDL is told of passes here as it is queued, also while the loop sleeps.
int WakeOnEvent(void*, SDL_Event*) {
  Wake();
  return 0;
}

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

void NextStep(void* arg) {
  auto* step = static_cast<std::function<bool()>*>(arg);
  if ((*step)()) {
    emscripten_async_call(NextStep, step, 0);
    return;
  }
  delete step;
}

}  // namespace

void RunInSteps(std::function<bool()> step) {
  emscripten_async_call(NextStep, new std::function<bool()>(std::move(step)), 0);
}

void RunMainLoop(std::function<bool()> frame, std::function<void()> finish) {
  SDL_AddEventWatch(WakeOnEvent, nullptr);
  // fps 0: the browser's requestAnimationFrame paces the frames (and pauses them in a hidden
  // tab); no simulated infinite loop, so main returns normally and its locals are destroyed.
  emscripten_set_main_loop_arg(Tick, new Loop{std::move(frame), std::move(finish)}, 0, 0);
}

void SleepUntilInput(double seconds) {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;  // already there: no sleep
  g_asleep = true;
  emscripten_pause_main_loop();
  emscripten_async_call(WakeOnTimer, reinterpret_cast<void*>(static_cast<intptr_t>(++g_sleeps)),
                        static_cast<int>(seconds * 1000.0));
}

}  // namespace eng::web
