#pragma once
// The software renderer's scaled and turned copies of pictures, made once and then blitted 1:1.
//
// SDL's software renderer samples a scaled blit differently when a clip rectangle cuts it, and
// would scale and turn a sprite again for every damaged region it crosses; a copy made once
// draws the same pixels wherever it is cut. Copies follow sizes and angles that animate (a
// breathing logo, the launcher's arrow while aiming), so they are kept within budgets and
// dropped when not drawn for a while. Drawing straight onto a 32-bit frame, a copy is its
// pixels; otherwise a texture of them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

#include "platform/image/Image.h"
#include "platform/image/Turn.h"
#include "platform/render/DrawList.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SdlCopyCache {
 public:
  // `direct`: copies are blitted from their pixels; else textures of `renderer` are made.
  SdlCopyCache(SDL_Renderer* renderer, bool direct) : r_(renderer), direct_(direct) {}
  ~SdlCopyCache();
  SdlCopyCache(const SdlCopyCache&) = delete;
  SdlCopyCache& operator=(const SdlCopyCache&) = delete;

  struct Copy {
    SDL_Texture* tex = nullptr;
    Image image;
    int x = 0, y = 0, w = 0, h = 0;  // turned: where it lands from the quad's whole-pixel corner
    uint64_t lastUsed = 0;
  };
  // Where a turned sprite is turned: its quad's size on whole pixels, and the pivot in it.
  struct TurnedSize {
    int w = 0, h = 0;
    float cx = 0, cy = 0;
  };

  // The frame being drawn: what it draws is kept longest.
  void BeginFrame(uint64_t frame) { frame_ = frame; }
  // `src` of the picture at w x h (empty when it could not be made).
  const Copy& Scaled(const Texture* t, const SDL_Rect& src, int w, int h);
  // The sprite's `src`, at the size, mirrored as it asks and turned by its rotation about the
  // pivot (empty when it could not be made).
  const Copy& Turned(const DrawItem& d, const SDL_Rect& src, const TurnedSize& size);
  // The texture's `src` stretched to fill `out` as the texture asks (nearest or linear).
  bool StretchInto(const Texture* t, const SDL_Rect& src, Image& out);
  // After drawing a frame of `frameBytes`: keeps the budgets; on a sweep also forgets copies
  // not drawn for a while.
  void EndFrame(size_t frameBytes, bool sweep);

 private:
  struct ScaledKey {
    uint64_t id;
    uint32_t version;
    int sx, sy, sw, sh, w, h;
    bool operator<(const ScaledKey& o) const {
      return std::tie(id, version, sx, sy, sw, sh, w, h) < std::tie(o.id, o.version, o.sx, o.sy, o.sw, o.sh, o.w, o.h);
    }
  };
  // One turned copy per texture, size, angle, pivot and mirroring.
  struct TurnedKey {
    uint64_t id;
    uint32_t version;
    int sx, sy, sw, sh, w, h;
    float degrees, px, py;
    bool flipX, flipY;
    bool operator<(const TurnedKey& o) const {
      return std::tie(id, version, sx, sy, sw, sh, w, h, degrees, px, py, flipX, flipY) <
             std::tie(o.id, o.version, o.sx, o.sy, o.sw, o.sh, o.w, o.h, o.degrees, o.px, o.py, o.flipX, o.flipY);
    }
  };
  struct TurnSourceKey {
    uint64_t id;
    uint32_t version;
    int sx, sy, sw, sh, w, h;
    bool flipX, flipY;
    bool operator<(const TurnSourceKey& o) const {
      return std::tie(id, version, sx, sy, sw, sh, w, h, flipX, flipY) <
             std::tie(o.id, o.version, o.sx, o.sy, o.sw, o.sh, o.w, o.h, o.flipX, o.flipY);
    }
  };
  struct CachedSource {
    TurnSource source;
    uint64_t lastUsed = 0;
  };
  // Halved copies of smooth pictures drawn much smaller than they are (a pop-up text growing
  // from nothing): a size is made from the smallest copy still at least twice as large, which
  // reads a fraction of the pixels and blends every one of them.
  struct Halved {
    uint32_t version = 0;
    Image image;
    uint64_t lastUsed = 0;
  };
  const Image& SourceFor(const Texture* t, SDL_Rect& src, int w, int h);
  const TurnSource* TurnSourceFor(const DrawItem& d, const SDL_Rect& src, int w, int h);
  // The pixels as a copy: kept as they are or uploaded; counted in `held` when made.
  void Keep(Copy& c, Image pixels, size_t& held);

  SDL_Renderer* r_;
  bool direct_;
  uint64_t frame_ = 0;
  std::map<ScaledKey, Copy> scaled_;
  size_t scaledBytes_ = 0;  // pixels held by scaled_, 4 bytes each
  std::map<TurnedKey, Copy> turned_;
  size_t turnedBytes_ = 0;
  std::map<TurnSourceKey, CachedSource> turnSources_;
  std::map<std::pair<uint64_t, int>, Halved> halved_;
};

}  // namespace eng
