#include "content/BoardTemplates.h"

#include <string>

#include "board/Bubble.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLoader.h"

namespace bubble {

using namespace eng;

const std::vector<SpritePtr>& BubbleSprites() {
  static std::vector<SpritePtr> sprites;
  // Sprites are plain image data, so one set serves every engine of the process.
  if (sprites.empty())
    for (int k = 0; k < 6; ++k) sprites.push_back(LoadSprite("sprites/bubble_" + std::to_string(k), kBubblePixelsPerUnit));
  return sprites;
}

SpritePtr GameOverBubbleSprite() { return LoadSprite("sprites/bubble_gameover", kBubblePixelsPerUnit); }

namespace {

Template PieceTemplate(std::string name, int32_t storedType, int sortingOrder) {
  return Template{name, [storedType, sortingOrder](GameObject& root) {
                    auto* r = root.AddComponent<SpriteRenderer>();
                    r->sprite = BubbleSprites()[storedType >= 0 && storedType < 6 ? storedType : 0];
                    r->sortingLayerName = "Bubbles";
                    r->sortingOrder = sortingOrder;
                    auto* b = root.AddComponent<Bubble>(storedType);
                    b->spriteRenderer = r;
                  }};
}

}  // namespace

Template BubbleTemplate(int32_t storedType) { return PieceTemplate("Bubble", storedType, 0); }

Template PlayerBubbleTemplate() { return PieceTemplate("PlayerBubble", 0, 10); }

}  // namespace bubble
