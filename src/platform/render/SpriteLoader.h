#pragma once
// Sprites from packaged PNG files, cached by path. A file that is missing or broken logs one
// error and gives a visible placeholder instead of a crash.
#include <string>

#include "platform/render/Texture.h"

namespace eng {

SpritePtr LoadSprite(const std::string& assetPath, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f},
                     SpriteBorder border = {});
std::shared_ptr<Texture> LoadTexture(const std::string& assetPath);
// Sprites loaded while their files were still on the way (Assets().Arriving) and that have
// arrived since: decoded again from the real files, and redrawn.
void ReloadArrivedSprites();
// A sprite of one solid colour, e.g. for fades and plain rectangles.
SpritePtr SolidSprite(Color32 c, float pixelsPerUnit = 1);
void ClearSpriteCache();

}  // namespace eng
