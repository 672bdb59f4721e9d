#pragma once
// The level catalogue service. This part holds the level image format: one pixel per cell,
// image row 0 (the top) is board row 0, and a pixel's colour names the bubble through the
// colour table.
#include <memory>
#include <optional>
#include <vector>

#include "levels/ColorMappings.h"
#include "levels/LevelLayout.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace bubble {

class LevelLoader : public eng::Component {
 public:
  std::shared_ptr<const ::bubble::ColorMappings> colorMappingsHolder;  // set on the service's template

  const std::vector<ColorToBubbleType>& ColorMappings() const;

  // A layout of image-height rows of image-width codes; a pixel no table row matches exactly
  // is an empty cell (-1). No image gives no layout.
  std::optional<LevelLayout> GetBubbleTypesFromTex(const eng::Texture* tex) const;
  // An RGBA image of the layout; empty cells and codes without a table row are transparent
  // black (0, 0, 0, 0). No rows, or an empty first row, give none.
  std::shared_ptr<eng::Texture> GetTexFromBubbleTypes(const LevelLayout& bubbleTypes) const;

  // The same conversions against a given table.
  static std::optional<LevelLayout> GetBubbleTypesFromTex(const eng::Texture* tex,
                                                          const std::vector<ColorToBubbleType>& table);
  static std::optional<LevelLayout> GetBubbleTypesFromImage(const eng::Image& image,
                                                            const std::vector<ColorToBubbleType>& table);
  static std::shared_ptr<eng::Texture> GetTexFromBubbleTypes(const LevelLayout& bubbleTypes,
                                                             const std::vector<ColorToBubbleType>& table);
  // Sum of the squared channel differences below 1e-5 squared, in single precision, so only
  // an exact 8-bit table colour matches.
  static bool ColorsMatch(const eng::Color& a, eng::Color32 pixel);
};

}  // namespace bubble
