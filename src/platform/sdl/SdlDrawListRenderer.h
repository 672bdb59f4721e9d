#pragma once
// Draws the engine's draw list with an SDL renderer, letterboxed into its output. Used by the
// window and by the headless backend (software renderer on a surface) alike.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;
  Vec2 ToReference(Vec2 outputPixel) const { return {(outputPixel.x - offsetX) / scale, (outputPixel.y - offsetY) / scale}; }
};

class SdlDrawListRenderer {
 public:
  explicit SdlDrawListRenderer(SDL_Renderer* r);
  ~SdlDrawListRenderer();
  SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
  SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

  void Draw(const DrawList& list, int outputWidth, int outputHeight);
  const Letterbox& letterbox() const { return box_; }
  static Letterbox Fit(int outputWidth, int outputHeight);

 private:
  SDL_Texture* TextureFor(const Texture* t);
  TTF_Font* Font(int pixelSize, bool bold);
  void DrawSprite(const DrawItem& d);
  void DrawSliced(const DrawItem& d);
  void DrawText(const DrawItem& d);
  void DrawSolid(const DrawItem& d);
  // The additive pass of an item's glow: set up (false when it has none), then back to blending.
  static bool BeginGlow(SDL_Texture* t, const DrawItem& d);
  static void EndGlow(SDL_Texture* t);

  SDL_Renderer* r_;
  Letterbox box_;
  uint64_t frame_ = 0;
  struct CachedTexture {
    SDL_Texture* tex = nullptr;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, CachedTexture> textures_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  struct TextKey {
    std::string text;
    int size;
    bool bold;
    int wrap;
    int align;
    bool operator<(const TextKey& o) const {
      return std::tie(text, size, bold, wrap, align) < std::tie(o.text, o.size, o.bold, o.wrap, o.align);
    }
  };
  struct CachedText {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  std::map<TextKey, CachedText> texts_;
  std::string fontPath_, boldFontPath_;
};

}  // namespace eng
