#include "platform/render/SpriteLoader.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/image/Png.h"
#include "platform/storage/Assets.h"

namespace eng {
namespace {
// Sprites the host brings after the first screen (the browser's late package): until then a
// stand-in of the same size (transparent) is there under the name. A texture made from one is
// decoded again from the real file when it arrives (ReloadArrivedSprites).
struct LateSprite {
  std::weak_ptr<Texture> texture;
  std::shared_ptr<std::vector<uint8_t>> bytes;
};

// Each engine loads its own sprites and counts them against its own budget.
struct Loaded {
  std::map<std::string, std::shared_ptr<Texture>> textures;
  uint64_t bytes = 0;  // decoded RGBA of every image loaded so far
  std::map<std::string, LateSprite> late;  // loaded from stand-ins
  std::map<uint64_t, std::shared_ptr<std::vector<uint8_t>>> files;  // by texture id: deferred sprites' PNG files
};
Loaded& L() { return Engine::Get().Local<Loaded>(); }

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

// A sprite's size and all sprites' together are bounded: a packaged sprite is at most 540 x
// 960, so these leave room for sharper art while replaced files cannot take the memory.
constexpr int kMaxSpriteSide = 2048;
constexpr uint64_t kMaxSpritePixels = uint64_t{kMaxSpriteSide} * kMaxSpriteSide;
constexpr uint64_t kMaxAllSpriteBytes = 128ull << 20;

// Empty when an image of w x h may be loaded now (and counts it); otherwise why not.
std::string SizeRefusal(int w, int h) {
  if (w > kMaxSpriteSide || h > kMaxSpriteSide || uint64_t(w) * uint64_t(h) > kMaxSpritePixels)
    return "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels; a sprite may have at most " +
           std::to_string(kMaxSpriteSide) + " x " + std::to_string(kMaxSpriteSide);
  const uint64_t bytes = uint64_t(w) * uint64_t(h) * 4;
  uint64_t& spriteBytes = L().bytes;
  if (spriteBytes + bytes > kMaxAllSpriteBytes)
    return "the images loaded so far and this one would take more than " + std::to_string(kMaxAllSpriteBytes >> 20) +
           " MB";
  spriteBytes += bytes;
  return {};
}


}  // namespace

std::shared_ptr<Texture> LoadTexture(const std::string& assetPath) {
  auto& cache = L().textures;
  auto it = cache.find(assetPath);
  if (it != cache.end()) return it->second;
  std::vector<uint8_t> bytes;
  std::string error;
  Image img;
  std::shared_ptr<Texture> tex;
  const bool read = Assets().Read(assetPath, bytes, error);
  int w = 0, h = 0;
  const bool sized = read && PngHeaderSize(bytes.data(), bytes.size(), w, h);
  if (std::string refused = sized ? SizeRefusal(w, h) : std::string(); !refused.empty()) {
    Log::Error("cannot load the image " + assetPath + ": " + refused + "; a placeholder is drawn instead");
    tex = Texture::Create(Placeholder(), assetPath);
  } else if (sized && assetPath.rfind("sprites/", 0) == 0) {
    // A sprite is decoded when it is first drawn: the first screen shows sooner, and panels
    // that never open cost nothing.
    auto held = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    tex = Texture::Deferred(
        w, h,
        [held, assetPath, w, h]() {
          Image decoded;
          std::string why;
          if (!DecodePng(held->data(), held->size(), decoded, why)) {
            Log::Error("cannot load the image " + assetPath + ": " + why);
            return Placeholder(w, h);
          }
          return decoded;
        },
        assetPath);
    if (Assets().Arriving(assetPath)) L().late[assetPath] = {tex, held};
    L().files[tex->id()] = held;
  } else {
    ImageLimits limits;
    limits.maxWidth = limits.maxHeight = kMaxSpriteSide;
    limits.maxPixels = kMaxSpritePixels;
    if (!read || !DecodePng(bytes.data(), bytes.size(), img, error, limits)) {
      Log::Error("cannot load the image " + assetPath + ": " + error);
      img = Placeholder();
    }
    tex = Texture::Create(std::move(img), assetPath);
  }
  cache[assetPath] = tex;
  return tex;
}

SpritePtr LoadSprite(const std::string& assetPath, float ppu, Vec2 pivot, SpriteBorder border) {
  return Sprite::FromTexture(LoadTexture(assetPath), ppu, pivot, border);
}

void ReloadArrivedSprites() {
  auto& late = L().late;
  for (auto it = late.begin(); it != late.end();) {
    if (Assets().Arriving(it->first)) {
      ++it;
      continue;
    }
    if (std::shared_ptr<Texture> tex = it->second.texture.lock()) {
      std::vector<uint8_t> bytes;
      std::string error;
      if (Assets().Read(it->first, bytes, error)) {
        *it->second.bytes = std::move(bytes);
        tex->ReleasePixels();  // decoded again from the real file when next drawn
        tex->Apply();          // and the renderers' copies and the screen follow
      } else {
        Log::Error("the image " + it->first + " never arrived: " + error);
      }
    }
    it = late.erase(it);
  }
}

std::shared_ptr<const std::vector<uint8_t>> WaitingSpriteFile(const Texture& texture) {
  if (texture.decoded() || Assets().Arriving(texture.name())) return nullptr;
  auto it = L().files.find(texture.id());
  return it == L().files.end() ? nullptr : it->second;
}

bool DecodeOneWaitingSprite(long maxPixels) {
  for (const auto& [path, tex] : L().textures) {
    if (tex->decoded() || static_cast<long>(tex->width()) * tex->height() > maxPixels || Assets().Arriving(path))
      continue;
    tex->image();
    return true;
  }
  return false;
}

SpritePtr SolidSprite(Color32 c, float ppu) {
  Image img(4, 4);
  img.Fill(c);
  return Sprite::FromTexture(Texture::Create(std::move(img), "solid"), ppu);
}

void ClearSpriteCache() {
  L() = Loaded{};
}

}  // namespace eng
