#pragma once
// The board's authored pieces: the bubble templates, the bubble sprites and a ready-made
// board scene, shared by the puzzle, survival and editor scenes and by the tests.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace bubble {

// Bubble sprites are 128 px and a bubble is 0.62 world units wide.
constexpr float kBubbleWorldSize = 0.62f;
constexpr float kBubblePixelsPerUnit = 128.0f / kBubbleWorldSize;

// One sprite per bubble type code, in code order (the colour table lists the same order).
const std::vector<eng::SpritePtr>& BubbleSprites();
eng::SpritePtr GameOverBubbleSprite();

// A grid cell's bubble: sprite renderer in "Bubbles" plus the Bubble; storedType is the code
// the template carries (negative: the copies start hidden).
eng::Template BubbleTemplate(int32_t storedType = -1);
// A launcher bubble: the same piece, drawn in front of the grid.
eng::Template PlayerBubbleTemplate();

}  // namespace bubble
