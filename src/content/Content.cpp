#include "content/Content.h"

#include "content/DemoScene.h"
#include "platform/core/Engine.h"

namespace bubble {

void RegisterScenes() { eng::Engine::Get().RegisterScene("Demo", BuildDemoScene); }

bool SetUpGame(const eng::Options& /*options*/, GameSetup& out, std::string& /*error*/) {
  RegisterScenes();
  out.firstScene = "Demo";
  return true;
}

void ShutDownGame() {}

}  // namespace bubble
