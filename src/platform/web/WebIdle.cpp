#include "platform/web/WebIdle.h"

#include <emscripten.h>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteLoader.h"

namespace {
eng::Engine* g_engine = nullptr;  // whose work it is

// Larger pictures (the backdrops, the title, the big words of a combo) take more than a share
// to decode: they are decoded when first drawn.
constexpr long kMostPixelsAhead = 100 * 1000;

// A share is run when the browser says it is idle with 40 ms or more to spare (no frame is
// pending), and takes about 8 ms: a slow phone's task stays well under 50 ms.
EM_JS(void, bc_idle_arm, (), {
  var idle = Module["bcIdle"];
  if (!idle) {
    idle = Module["bcIdle"] = {armed : false};
    idle.ask = window.requestIdleCallback ? function(f) { requestIdleCallback(f); } : function(f) {
      setTimeout(function() { f({timeRemaining : function() { return 40; }}); }, 250);
    };
    idle.run = function(deadline) {
      idle.armed = false;
      var spare = deadline.timeRemaining();
      if (spare >= 40) {
        if (!Module["_bc_web_idle"](8)) return;  // nothing left to do
      }
      idle.armed = true;
      idle.ask(idle.run);
    };
  }
  if (idle.armed) return;
  idle.armed = true;
  idle.ask(idle.run);
});
}  // namespace

namespace eng::web {
void LookForIdleWork(Engine& engine) {
  g_engine = &engine;
  bc_idle_arm();
}
void ForgetIdleWork() { g_engine = nullptr; }
}  // namespace eng::web

// One share of the idle work, of about `ms` milliseconds; 1 while more is waiting.
extern "C" EMSCRIPTEN_KEEPALIVE int bc_web_idle(double ms) {
  if (!g_engine) return 0;
  eng::Engine::Scope inside(g_engine);
  if (eng::Audio::DecodeAhead(ms / 1000.0)) return 1;
  return eng::DecodeOneWaitingSprite(kMostPixelsAhead) ? 1 : 0;
}
