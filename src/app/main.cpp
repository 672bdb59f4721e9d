#include "app/Runner.h"

#ifdef __EMSCRIPTEN__
#include "platform/core/Engine.h"
#include "platform/web/WebFileHandoff.h"
#include "platform/web/WebIdle.h"
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebPageApi.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebVibration.h"

#include <emscripten.h>

// In the browser the page owns the loop: the game is set up a step at a time, each a task of
// its own (the page paints its loading screen and stays responsive meanwhile), its first
// screen drawn a part a frame behind the loading screen, then each animation frame runs one
// frame of it, paced by the browser rather than by waiting.
int main(int argc, char** argv) {
  auto* run = new bubble::GameRun;  // lives as long as the page
  eng::web::FlushSavedDataAfterEveryChange();
  eng::web::InstallVibration();
  eng::web::InstallFileHandoff();
  eng::web::ExpectLateAssets();
  run->firstScreenInParts = true;
  run->firstScreenShown = [run] {
    EM_ASM({ if (Module["bcShown"]) Module["bcShown"](); });
    eng::web::LookForIdleWork(*run->engine);
  };
  bubble::KeepCommandLine(argc, argv, *run);
  eng::web::RunInSteps([run] {
    const int code = bubble::StartGameStep(*run);
    if (code == bubble::kStartGoesOn) return true;
    if (code >= 0) {
      emscripten_force_exit(code);  // help, version or a command line that cannot run
      return false;
    }
    run->pacedByHost = true;
    eng::web::TellPageTheScene(*run->engine);
    eng::web::RunMainLoop(
        [run, scene = std::string()]() mutable {
          const bool more = bubble::RunFrame(*run);
          // A new scene's panels have sprites to decode ahead of their first showing.
          if (more && run->engine->currentSceneName() != scene) {
            scene = run->engine->currentSceneName();
            eng::web::LookForIdleWork(*run->engine);
          }
          return more;
        },
        [run] {
          eng::web::ForgetIdleWork();
          bubble::FinishGame(*run);
          eng::web::FlushSavedData();
          delete run;
        });
    return false;
  });
  return 0;
}
#else
#if defined(__GLIBC__)
#include <malloc.h>
#endif
int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures come and go in sizes from a few kilobytes to a few megabytes (scaled and turned
  // copies follow what the screen shows). A fixed threshold keeps the large ones in their own
  // mappings, handed back when freed, instead of growing a heap that never shrinks.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
  return bubble::RunGame(argc, argv);
}
#endif
