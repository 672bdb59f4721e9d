// LevelLoader's conversions between level images and layouts (the format is in LevelLoader.h).
#include "levels/LevelLoader.h"

namespace bubble {

using namespace eng;

const std::vector<ColorToBubbleType>& LevelLoader::ColorMappings() const {
  static const std::vector<ColorToBubbleType> kNone;
  return colorMappingsHolder ? colorMappingsHolder->mappings : kNone;
}

std::optional<LevelLayout> LevelLoader::GetBubbleTypesFromTex(const Texture* tex) const {
  return GetBubbleTypesFromTex(tex, ColorMappings());
}

std::shared_ptr<Texture> LevelLoader::GetTexFromBubbleTypes(const LevelLayout& bubbleTypes) const {
  return GetTexFromBubbleTypes(bubbleTypes, ColorMappings());
}

bool LevelLoader::ColorsMatch(const Color& a, Color32 pixel) {
  const float dr = a.r - static_cast<float>(pixel.r) / 255.0f;
  const float dg = a.g - static_cast<float>(pixel.g) / 255.0f;
  const float db = a.b - static_cast<float>(pixel.b) / 255.0f;
  const float da = a.a - static_cast<float>(pixel.a) / 255.0f;
  const float sum = dr * dr + dg * dg + db * db + da * da;
  return sum < 9.99999944e-11f;
}

std::optional<LevelLayout> LevelLoader::GetBubbleTypesFromTex(const Texture* tex,
                                                              const std::vector<ColorToBubbleType>& table) {
  if (!tex) return std::nullopt;
  return GetBubbleTypesFromImage(tex->image(), table);
}

std::optional<LevelLayout> LevelLoader::GetBubbleTypesFromImage(const Image& image,
                                                                const std::vector<ColorToBubbleType>& table) {
  const int w = image.width(), h = image.height();
  // Our images count rows from the top, as the file does, so no rows need turning round.
  LevelLayout layout(static_cast<size_t>(h), std::vector<int32_t>(static_cast<size_t>(w), -1));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color32 px = image.GetPixel(x, y);
      for (const ColorToBubbleType& row : table) {
        if (ColorsMatch(row.color, px)) {
          layout[y][x] = row.bubbleType;
          break;
        }
      }
    }
  }
  return layout;
}

std::shared_ptr<Texture> LevelLoader::GetTexFromBubbleTypes(const LevelLayout& bubbleTypes,
                                                            const std::vector<ColorToBubbleType>& table) {
  if (bubbleTypes.empty() || bubbleTypes[0].empty()) return nullptr;
  const size_t w = bubbleTypes[0].size(), h = bubbleTypes.size();
  Image image(static_cast<int>(w), static_cast<int>(h));  // every pixel starts (0, 0, 0, 0)
  for (size_t y = 0; y < h; ++y) {
    // A short row leaves the rest of its pixels empty rather than being read past its end.
    for (size_t x = 0; x < w && x < bubbleTypes[y].size(); ++x) {
      const int32_t code = bubbleTypes[y][x];
      for (const ColorToBubbleType& row : table) {
        if (row.bubbleType == code) {
          const Color& c = row.color;
          image.SetPixel(static_cast<int>(x), static_cast<int>(y), Color32{c.R8(), c.G8(), c.B8(), c.A8()});
          break;
        }
      }
    }
  }
  auto tex = Texture::Create(std::move(image), "level");
  tex->smooth = false;  // level images are data: never filtered
  return tex;
}

}  // namespace bubble
