#include "content/BoardPreviewScene.h"

#include <string>

#include "board/BubbleShooterBase.h"
#include "content/BoardTemplates.h"
#include "content/ColorTable.h"
#include "content/ServiceTemplates.h"
#include "levels/LevelLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"
#include "platform/storage/Assets.h"

namespace bubble {
using namespace eng;

namespace {
int g_level = 1;

class BoardPreview : public Component {
 public:
  Ref<BubbleShooterBase> board;
  void Start() override {
    std::vector<uint8_t> bytes;
    std::string error;
    Image img;
    std::string name = "Data/Levels/" + std::to_string(g_level);
    if (!Assets().Read(name, bytes, error) || !DecodePng(bytes, img, error)) {
      Log::Error("cannot read the level " + name + ": " + error);
      return;
    }
    Texture tex(std::move(img), name);
    auto layout = LevelLoader::GetBubbleTypesFromTex(&tex, GameColorMappings()->mappings);
    if (layout && board) board->CreateLevel(*layout);
  }
};
}  // namespace

void SetBoardPreviewLevel(int level) { g_level = level; }

void BuildBoardPreviewScene() {
  CreateMissingServices();
  GameObject* bg = GameObject::Create("Background");
  auto* r = bg->AddComponent<SpriteRenderer>();
  r->sprite = LoadSprite("sprites/background_game", 96);
  r->sortingLayerName = "Background";
  BubbleShooterBase* board = BuildBoardScene();
  GameObject::Create("BoardPreview")->AddComponent<BoardPreview>()->board = board;
}

}  // namespace bubble
