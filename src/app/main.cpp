#include "app/Runner.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebStorage.h"

// In the browser the page owns the loop: the game is set up here, then each animation frame
// runs one frame of it, paced by the browser rather than by waiting.
int main(int argc, char** argv) {
  auto* run = new bubble::GameRun;  // lives as long as the page
  eng::web::FlushSavedDataAfterEveryChange();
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
int main(int argc, char** argv) { return bubble::RunGame(argc, argv); }
#endif
