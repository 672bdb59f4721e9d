#include "platform/render/SpriteLoader.h"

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

Image Placeholder() {
  Image img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.SetPixel(x, y, ((x / 4 + y / 4) % 2) ? Color32{255, 0, 255, 255} : Color32{0, 0, 0, 255});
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
  if (!Assets().Read(assetPath, bytes, error) || !DecodePng(bytes.data(), bytes.size(), img, error)) {
    Log::Error("cannot load the image " + assetPath + ": " + error);
    img = Placeholder();
  }
  auto tex = Texture::Create(std::move(img), assetPath);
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

void ClearSpriteCache() { Cache().clear(); }

}  // namespace eng
