#include "platform/sdl/SdlCopyCache.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

namespace eng {
namespace {
// A size that breathes (a pulsing logo) comes back every second or so, so scaled copies stay
// while they fit a budget; past it the least recently drawn go first, and any copy not drawn
// for a long while goes anyway.
constexpr uint64_t kEvictScaledAfterFrames = 180;
constexpr size_t kScaledBudgetBytes = size_t{12} << 20;
// On a larger frame every copy is larger, and a backdrop's copy alone is nearly a frame: the
// budget is at least this many frames (a phone's canvas holds a breathing logo's every size).
constexpr size_t kScaledBudgetFrames = 6;
// A turned copy follows an angle that changes while the player aims. The computer's launchers
// turn in whole degrees and pass the same angles shot after shot (both of a versus match's
// alike), so copies stay a while, within a budget that holds a launcher's every angle; past it
// the least recently drawn go first (a hand's angles rarely come back).
constexpr uint64_t kEvictTurnedAfterFrames = 600;
constexpr size_t kTurnedBudgetBytes = size_t{4} << 20;

size_t BytesOf(const SdlCopyCache::Copy& c) { return static_cast<size_t>(c.w) * static_cast<size_t>(c.h) * 4; }

// On a sweep the copies not drawn for `after` frames go; then, while they hold more than
// `budget`, the least recently drawn go (never one drawn this frame).
template <class Map>
void EvictCopies(Map& m, size_t& held, size_t budget, uint64_t frame, uint64_t after, bool sweep) {
  auto drop = [&](typename Map::iterator it) {
    if (it->second.tex || !it->second.image.empty()) held -= BytesOf(it->second);
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    return m.erase(it);
  };
  if (sweep)
    for (auto it = m.begin(); it != m.end();) it = frame - it->second.lastUsed > after ? drop(it) : std::next(it);
  while (held > budget) {
    auto oldest = m.end();
    for (auto it = m.begin(); it != m.end(); ++it)
      if ((it->second.tex || !it->second.image.empty()) && (oldest == m.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == m.end() || oldest->second.lastUsed == frame) break;  // all drawn this frame
    drop(oldest);
  }
}

template <class Map>
void EvictUnused(Map& m, uint64_t frame, uint64_t after) {
  for (auto it = m.begin(); it != m.end();) it = frame - it->second.lastUsed > after ? m.erase(it) : std::next(it);
}

// `src` of the picture stretched to fill `out`, nearest or linear.
bool Stretch(const Image& img, bool smooth, const SDL_Rect& src, Image& out) {
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.data()), img.width(), img.height(),
                                                         32, img.width() * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), out.width(), out.height(), 32, out.width() * 4,
                                                       SDL_PIXELFORMAT_RGBA32);
  bool ok = false;
  if (from && to) {
    SDL_Rect s = src;
    ok = (smooth ? SDL_SoftStretchLinear(from, &s, to, nullptr) : SDL_SoftStretch(from, &s, to, nullptr)) == 0;
  }
  if (from) SDL_FreeSurface(from);
  if (to) SDL_FreeSurface(to);
  return ok;
}
}  // namespace

SdlCopyCache::~SdlCopyCache() {
  for (auto& [k, c] : scaled_) SDL_DestroyTexture(c.tex);
  for (auto& [k, c] : turned_) SDL_DestroyTexture(c.tex);
}

void SdlCopyCache::Keep(Copy& c, Image pixels, size_t& held) {
  if (direct_) {
    c.image = std::move(pixels);
  } else if ((c.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, c.w, c.h))) {
    SDL_UpdateTexture(c.tex, nullptr, pixels.data(), c.w * 4);
    SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
  }
  if (c.tex || !c.image.empty()) held += BytesOf(c);
}

// What a stretch to w x h reads: the picture itself, or for a smooth picture drawn whole at a
// quarter of its size or less the smallest halved copy still at least twice w x h (`src` then
// becomes that copy's whole).
const Image& SdlCopyCache::SourceFor(const Texture* t, SDL_Rect& src, int w, int h) {
  const Image* img = &t->image();
  if (!t->smooth || src.x != 0 || src.y != 0 || src.w != t->width() || src.h != t->height()) return *img;
  for (int level = 1; src.w >= 4 * w && src.h >= 4 * h && src.w >= 2 && src.h >= 2; ++level) {
    Halved& half = halved_[{t->id(), level}];
    half.lastUsed = frame_;
    const int hw = src.w / 2, hh = src.h / 2;
    if (half.version != t->version()) {
      half.version = t->version();
      half.image = Image::ToBeFilled(hw, hh);
      if (!Stretch(*img, true, src, half.image)) return *img;
    }
    img = &half.image;
    src = {0, 0, hw, hh};
  }
  return *img;
}

bool SdlCopyCache::StretchInto(const Texture* t, const SDL_Rect& src, Image& out) {
  SDL_Rect from = src;
  const Image& img = SourceFor(t, from, out.width(), out.height());
  return Stretch(img, t->smooth, from, out);
}

const SdlCopyCache::Copy& SdlCopyCache::Scaled(const Texture* t, const SDL_Rect& src, int w, int h) {
  ScaledKey key{t->id(), t->version(), src.x, src.y, src.w, src.h, w, h};
  auto it = scaled_.find(key);
  if (it == scaled_.end()) {
    Copy c;
    Image scaled = Image::ToBeFilled(w, h);  // the stretch covers it all
    if (StretchInto(t, src, scaled)) {
      c.w = w, c.h = h;
      Keep(c, std::move(scaled), scaledBytes_);
    }
    it = scaled_.emplace(key, std::move(c)).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

// What a turned sprite is turned from: its source at the drawn size, premultiplied and
// mirrored; kept while the sprite is drawn, as the angle changes every frame while aiming.
const TurnSource* SdlCopyCache::TurnSourceFor(const DrawItem& d, const SDL_Rect& src, int w, int h) {
  TurnSourceKey key{d.texture->id(), d.texture->version(), src.x, src.y, src.w, src.h, w, h, d.flipX, d.flipY};
  auto it = turnSources_.find(key);
  if (it == turnSources_.end()) {
    CachedSource c;
    if (w == src.w && h == src.h) {
      if (src.x >= 0 && src.y >= 0 && src.x + src.w <= d.texture->width() && src.y + src.h <= d.texture->height()) {
        const int stride = d.texture->width() * 4;
        const uint8_t* from = d.texture->image().data() + static_cast<size_t>(src.y) * static_cast<size_t>(stride) +
                              static_cast<size_t>(src.x) * 4;
        c.source = MakeTurnSource(from, w, h, stride, d.flipX, d.flipY);
      }
    } else if (Image scaled = Image::ToBeFilled(w, h); StretchInto(d.texture, src, scaled)) {
      c.source = MakeTurnSource(scaled.data(), w, h, w * 4, d.flipX, d.flipY);
    }
    it = turnSources_.emplace(key, std::move(c)).first;
  }
  it->second.lastUsed = frame_;
  return it->second.source.pixels.empty() ? nullptr : &it->second.source;
}

const SdlCopyCache::Copy& SdlCopyCache::Turned(const DrawItem& d, const SDL_Rect& src, const TurnedSize& p) {
  TurnedKey key{d.texture->id(), d.texture->version(), src.x, src.y, src.w, src.h, p.w, p.h,
                d.rotation, d.pivot.x, d.pivot.y, d.flipX, d.flipY};
  auto it = turned_.find(key);
  if (it == turned_.end()) {
    Copy c;
    const TurnSource* from = TurnSourceFor(d, src, p.w, p.h);
    TurnedImage turned;
    if (from) turned = TurnImage(*from, d.rotation, p.cx, p.cy);
    if (!turned.image.empty()) {
      c.x = turned.offsetX, c.y = turned.offsetY, c.w = turned.image.width(), c.h = turned.image.height();
      Keep(c, std::move(turned.image), turnedBytes_);
    }
    it = turned_.emplace(key, std::move(c)).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

void SdlCopyCache::EndFrame(size_t frameBytes, bool sweep) {
  if (sweep) {
    EvictUnused(turnSources_, frame_, kEvictScaledAfterFrames);
    EvictUnused(halved_, frame_, kEvictScaledAfterFrames);
  }
  EvictCopies(scaled_, scaledBytes_, std::max(kScaledBudgetBytes, kScaledBudgetFrames * frameBytes), frame_,
              kEvictScaledAfterFrames, sweep);
  EvictCopies(turned_, turnedBytes_, kTurnedBudgetBytes, frame_, kEvictTurnedAfterFrames, sweep);
}

}  // namespace eng
