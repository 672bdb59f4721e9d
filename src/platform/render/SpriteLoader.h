#pragma once
// Sprites from packaged PNG files, cached by path. A file that is missing or broken logs one
// error and gives a visible placeholder instead of a crash.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace eng {

SpritePtr LoadSprite(const std::string& assetPath, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f},
                     SpriteBorder border = {});
std::shared_ptr<Texture> LoadTexture(const std::string& assetPath);
// Sprites loaded while their files were still on the way (Assets().Arriving) and that have
// arrived since: decoded again from the real files, and redrawn.
void ReloadArrivedSprites();
// Decodes one loaded sprite of at most `maxPixels` that waits for its first draw (a panel not
// shown yet), so that showing it costs no decode; false when none waits.
bool DecodeOneWaitingSprite(long maxPixels);
// The PNG file of a loaded sprite that waits for its first draw, for a decode in parts
// (Texture::TakeDecoded); null for any other texture.
std::shared_ptr<const std::vector<uint8_t>> WaitingSpriteFile(const Texture& texture);
// A sprite of one solid colour, e.g. for fades and plain rectangles.
SpritePtr SolidSprite(Color32 c, float pixelsPerUnit = 1);
void ClearSpriteCache();

}  // namespace eng
