/*
 * Builds a scene around the board and fills it with one built-in level. The scene builder takes no
 * arguments, so the level number waits in a file-scope variable and has to be set before the
 * preview component's Start reads it.
 */
#include "content/BoardPreviewScene.h"

#include <string>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/PlayScenes.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bubble {
using namespace eng;

namespace {
int g_level = 1;

class BoardPreview : public Component {
 public:
  Ref<BubbleShooterBase> board;
  void Start() override {
    LevelLoader* loader = LevelLoader::Instance();
    auto layout = loader ? loader->LoadLevel(g_level, false) : std::nullopt;
    // A missing loader and a missing level end the same way: an error in the log and no level laid
    // out.
    if (!layout) {
      Log::Error("there is no built-in level " + std::to_string(g_level));
      return;
    }
    if (board) board->CreateLevel(*layout);
  }

};
}  // namespace

void SetBoardPreviewLevel(int level) { g_level = level; }

void BuildBoardPreviewScene() {
  AddBoardSceneBasics();
  BubbleShooterBase* board = BuildBoardScene();
  GameObject::Create("BoardPreview")->AddComponent<BoardPreview>()->board = board;
}

}  // namespace bubble
