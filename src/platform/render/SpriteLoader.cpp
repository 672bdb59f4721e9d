/*
 * Loads textures from PNG assets and wraps them in sprites. LoadSprite goes through LoadTexture,
 * which looks in a shared cache first, then either defers the decoding of files under sprites/ or
 * decodes at once. A failed read or decode yields a checkerboard, so callers get a texture either
 * way.
 */
#include "platform/render/SpriteLoader.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"

namespace eng {
namespace {
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
  static std::map<std::string, std::shared_ptr<Texture>> c;
  return c;
}

Image Placeholder(int w = 16, int h = 16) {
  Image img(w, h);
  // At least 4, so a tiny image cannot make the divisions below divide by zero; 100 x 40 gives
  // cells of 10.
  const int cell = std::max(4, std::min(w, h) / 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.SetPixel(x, y, ((x / cell + y / cell) % 2) ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
  return img;
}

}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::string& assetPath) {
  auto& cache = Cache();
  auto it = cache.find(assetPath);
  if (it != cache.end()) return it->second;
  std::vector<uint8_t> bytes;
  std::string error;
  Image img;
  std::shared_ptr<Texture> tex;
  const bool read = Assets().Read(assetPath, bytes, error);
  int w = 0, h = 0;
  if (read && assetPath.rfind("sprites/", 0) == 0 && PngHeaderSize(bytes.data(), bytes.size(), w, h)) {
    // A sprite is decoded when it is first drawn: the first screen shows sooner, and panels
    // that never open cost nothing.
    tex = Texture::Deferred(
        w, h,
        [bytes = std::move(bytes), assetPath, w, h]() {
          Image decoded;
          std::string why;
          if (!DecodePng(bytes.data(), bytes.size(), decoded, why)) {
            Log::Error("cannot load the image " + assetPath + ": " + why);
            // Must have the size given to Deferred, since Texture::Decode replaces an image of any
            // other size.
            return Placeholder(w, h);
          }
          return decoded;
        },
        assetPath);
  } else {
    if (!read || !DecodePng(bytes.data(), bytes.size(), img, error)) {
      Log::Error("cannot load the image " + assetPath + ": " + error);
      img = Placeholder();
    }
    tex = Texture::Create(std::move(img), assetPath);
  }
  // Placeholders are cached too: a path that could not be read is not tried again until
  // ClearSpriteCache.
  cache[assetPath] = tex;
  return tex;
}

SpritePtr LoadSprite(const std::string& assetPath, float ppu, Vec2 pivot, SpriteBorder border) {
  return Sprite::FromTexture(LoadTexture(assetPath), ppu, pivot, border);
}

SpritePtr SolidSprite(Color32 c, float ppu) {
  Image img(4, 4);
  img.Fill(c);
  return Sprite::FromTexture(Texture::Create(std::move(img), "solid"), ppu);
}

// Sprites share ownership of their textures, so those in use survive; loading the same path later
// makes a separate texture with a new id.
void ClearSpriteCache() { Cache().clear(); }

}  // namespace eng
