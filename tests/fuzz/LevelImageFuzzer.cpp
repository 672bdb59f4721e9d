// A level image as the game reads one from a designer: decoded with the level limits, then
// mapped to bubble codes with the game's colour table. Every cell must be -1 or a code of
// the table, and the layout exactly the image's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/ColorTable.h"
#include "levels/LevelLoader.h"
#include "platform/image/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::ImageLimits limits;
  limits.maxInputBytes = bubble::LevelLoader::kMaxLevelFileBytes;
  eng::Image image;
  std::string error;
  if (!eng::DecodePng(data, size, image, error, limits)) return 0;
  const auto& table = bubble::GameColorMappings()->mappings;
  auto layout = bubble::LevelLoader::GetBubbleTypesFromImage(image, table);
  if (!layout || static_cast<int>(layout->size()) != image.height()) std::abort();
  for (const auto& row : *layout) {
    if (static_cast<int>(row.size()) != image.width()) std::abort();
    for (int32_t cell : row)
      if (cell < -1 || cell >= static_cast<int32_t>(table.size())) std::abort();
  }
  // Writing the layout back and reading it again gives the same layout.
  auto tex = bubble::LevelLoader::GetTexFromBubbleTypes(*layout, table);
  if (tex) {
    auto again = bubble::LevelLoader::GetBubbleTypesFromTex(tex.get(), table);
    if (!again || *again != *layout) std::abort();
  }
  return 0;
}
