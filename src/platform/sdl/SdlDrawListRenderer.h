#pragma once
// Draws the engine's draw list with an SDL renderer, letterboxed into its output. Used by the
// window and by the headless backend (software renderer on a surface) alike.
//
// DrawChanges redraws only what changed since the last frame (see DamageTracker) into a frame
// that persists: the window surface or headless surface for the software renderer, a target
// texture for a GPU renderer. The software renderer's own scaled blits sample differently when
// a clip rectangle cuts them, so there every scaled or turned sprite is drawn from a copy made
// once (SdlCopyCache) and blitted unscaled onto the frame (FrameBlit): clipped or not, the
// pixels are the same.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/image/Image.h"
#include "platform/render/DamageTracker.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameBlit.h"
#include "platform/render/Letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
#include <SDL_blendmode.h>
#include <SDL_rect.h>
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlCopyCache;

class SdlDrawListRenderer {
 public:
  // `frame`: the surface a software renderer draws on. Given (32 bits a pixel), sprites and
  // texts are copied onto it directly from the pictures' own pixels, without a second copy of
  // each picture inside the renderer.
  explicit SdlDrawListRenderer(SDL_Renderer* r, SDL_Surface* frame = nullptr);
  ~SdlDrawListRenderer();
  SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
  SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

  // Redraws the whole frame.
  void Draw(const DrawList& list, int outputWidth, int outputHeight);
  // Redraws what changed; returns the rectangles of output pixels that did (none: the frame
  // is the same as the last one). With a GPU renderer the frame is then copied to the output.
  const std::vector<PixelRect>& DrawChanges(const DrawList& list, int outputWidth, int outputHeight);
  // What DrawChanges would redraw, without drawing (the frame counts as seen): for benchmarks.
  const std::vector<PixelRect>& Damage(const DrawList& list, int outputWidth, int outputHeight);
  // The next DrawChanges redraws everything (the output was lost or resized).
  void Invalidate() { damage_.Invalidate(); }
  // How far the last frame moved or resized anything, when that was all it did (see
  // DamageTracker::largestStep).
  int lastStep() const { return damage_.largestStep(); }
  const Letterbox& letterbox() const { return box_; }
  bool software() const { return software_; }
  // The persistent frame of a GPU renderer (null when drawing straight to the output).
  SDL_Texture* frameTexture() const { return target_; }

 public:
  // How a copy is tinted and blended.
  struct Paint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  };

 private:
  struct CachedText {
    SDL_Texture* tex = nullptr;
    Image image;  // drawing straight onto the frame
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  SDL_Texture* TextureFor(const Texture* t);
  TTF_Font* Font(int pixelSize, bool bold);
  const CachedText& TextFor(const DrawItem& d);
  PixelRect Bounds(const DrawItem& d);
  uint64_t PixelKey(const DrawItem& d);
  SDL_FRect SpriteQuad(const DrawItem& d) const;
  SDL_FRect TextQuad(const DrawItem& d, const CachedText& t) const;
  SDL_FRect SolidQuad(const DrawItem& d) const;
  int SlicedPieces(const DrawItem& d, SDL_Rect* srcs, SDL_FRect* dsts) const;
  void DrawRegions(const DrawList& list, const std::vector<PixelRect>& rects);
  void DrawRegion(const DrawList& list, const SDL_Rect& region, const SDL_FRect& area, const SDL_Rect& areaClip,
                  bool wholeArea);
  void FillBars(const SDL_Rect& region, const SDL_Rect& areaClip);
  void FillDirect(const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b);
  template <class Paints>
  void OntoFrame(const Paints& paint);  // paint(const FramePixels&)
  void DrawItemClipped(const DrawItem& d, const SDL_Rect& region);
  void Copy(const Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const Paint& paint);
  Paint PaintFor(const DrawItem& d) const;
  static Paint Blended(const DrawItem& d);
  static bool GlowPaint(const DrawItem& d, Paint& p);
  struct TurnedPlace {
    int x = 0, y = 0, w = 0, h = 0;
    float cx = 0, cy = 0;
  };
  TurnedPlace PlaceTurned(const DrawItem& d) const;
  void DrawTurned(const DrawItem& d, const SDL_Rect& src);
  void DrawSprite(const DrawItem& d);
  void DrawSliced(const DrawItem& d);
  void DrawText(const DrawItem& d);
  void DrawSolid(const DrawItem& d);
  void BeginFrame(int w, int h);
  // Drawing straight onto the frame (software with a 32-bit frame surface).
  bool direct() const { return frame_surface_ != nullptr; }
  void SetClip(const SDL_Rect* r);
  void Blit(const Image& img, const SDL_Rect& src, int x, int y, const Paint& p);
  void EndFrame();

  SDL_Renderer* r_;
  SDL_Surface* frame_surface_ = nullptr;
  PixelLayout layout_;  // the frame surface's, when drawing straight onto it
  SDL_Rect clip_{0, 0, 0, 0};
  bool clipped_ = false;
  bool software_ = false;
  Letterbox box_;
  int width_ = 0, height_ = 0;
  float surfaceWidth_ = 0;
  uint64_t frame_ = 0;
  SDL_Texture* target_ = nullptr;
  bool targetFailed_ = false;
  DamageTracker damage_;
  std::vector<PixelRect> bounds_;
  std::vector<uint64_t> keys_;
  std::vector<PixelRect> full_;
  struct CachedTexture {
    SDL_Texture* tex = nullptr;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
  };
  struct OpaqueFlag {
    uint32_t version = 0;
    bool opaque = false;  // every pixel's alpha is 255
    uint64_t lastUsed = 0;
  };
  mutable std::unordered_map<uint64_t, OpaqueFlag> opaque_;
  bool Opaque(const Texture* t) const;
  // An item that paints every pixel of `region` with opaque pixels, hiding all below it.
  bool Covers(const DrawItem& d, const SDL_Rect& region);
  SDL_Rect CoveredPart(const DrawItem& d, const SDL_Rect& region);
  SDL_BlendMode BlendFor(const DrawItem& d) const;
  std::unordered_map<uint64_t, CachedTexture> textures_;
  std::unique_ptr<SdlCopyCache> copies_;  // software: scaled and turned copies
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  struct TextKeyView {
    std::string_view text;
    int size;
    bool bold;
    int wrap;
    int align;
  };
  struct TextKey {
    std::string text;
    int size;
    bool bold;
    int wrap;
    int align;
  };
  // Looked up by a view of the item's text: no copy of it every frame.
  struct TextKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.size, a.bold, a.wrap, a.align) < std::tie(b.size, b.bold, b.wrap, b.align) ||
             (std::tie(a.size, a.bold, a.wrap, a.align) == std::tie(b.size, b.bold, b.wrap, b.align) &&
              std::string_view(a.text) < std::string_view(b.text));
    }
  };
  std::map<TextKey, CachedText, TextKeyLess> texts_;
  std::string fontPath_, boldFontPath_;
};

}  // namespace eng
