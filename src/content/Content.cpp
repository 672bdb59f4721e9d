#include "content/Content.h"

#include "content/BoardPreviewScene.h"
#include "content/DemoScene.h"
#include "content/DumpSections.h"
#include "platform/core/Engine.h"

namespace bubble {

void RegisterScenes() {
  eng::Engine::Get().RegisterScene("Demo", BuildDemoScene);
  eng::Engine::Get().RegisterScene("Board", BuildBoardPreviewScene);
}

bool SetUpGame(const eng::Options& options, GameSetup& out, std::string& /*error*/) {
  RegisterScenes();
  RegisterUiDumpSection();
  if (options.level > 0) SetBoardPreviewLevel(options.level);
  out.firstScene = "Demo";
  return true;
}

void ShutDownGame() {}

}  // namespace bubble
