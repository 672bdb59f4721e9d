#include "app/Runner.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebFileHandoff.h"
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebPageApi.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebVibration.h"

// In the browser the page owns the loop: the game is set up here, then each animation frame
// runs one frame of it, paced by the browser rather than by waiting.
int main(int argc, char** argv) {
  auto* run = new bubble::GameRun;  // lives as long as the page
  eng::web::FlushSavedDataAfterEveryChange();
  eng::web::InstallVibration();
  eng::web::InstallFileHandoff();
  eng::web::ExpectLateAssets();
  int code = bubble::StartGame(argc, argv, *run);
  if (code >= 0) return code;
  run->pacedByHost = true;
  eng::web::RunMainLoop([run] { return bubble::RunFrame(*run); },
                        [run] {
                          bubble::FinishGame(*run);
                          eng::web::FlushSavedData();
                          delete run;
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
