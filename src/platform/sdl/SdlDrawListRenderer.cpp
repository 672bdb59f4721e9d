#include "platform/sdl/SdlDrawListRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/Surface.h"
#include "platform/sdl/SdlCopyCache.h"
#include "platform/sdl/SdlTextMeasurer.h"

namespace eng {
namespace {
constexpr uint64_t kEvictAfterFrames = 300;
constexpr uint64_t kSweepEveryFrames = 8;
constexpr size_t kReleaseAfterUploadBytes = size_t{512} << 10;
// Bounds are widened by this much: rounding of scaled and rotated blits may reach past them.
constexpr int kBoundsMargin = 2;

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
PixelRect ToPixels(const SDL_Rect& r) { return {r.x, r.y, r.w, r.h}; }

PixelRect Around(float x0, float y0, float x1, float y1) {
  int ix0 = static_cast<int>(std::floor(std::min(x0, x1))) - kBoundsMargin;
  int iy0 = static_cast<int>(std::floor(std::min(y0, y1))) - kBoundsMargin;
  int ix1 = static_cast<int>(std::ceil(std::max(x0, x1))) + kBoundsMargin;
  int iy1 = static_cast<int>(std::ceil(std::max(y0, y1))) + kBoundsMargin;
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// The box (x, y, w, h) turned by `degrees` about (x + cx, y + cy), as an axis-aligned box.
PixelRect Turned(float x, float y, float w, float h, float cx, float cy, float degrees) {
  if (degrees == 0) return Around(x, y, x + w, y + h);
  const float a = degrees * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
  const float px = x + cx, py = y + cy;
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (auto [qx, qy] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}}) {
    float rx = px + (qx - px) * c - (qy - py) * s, ry = py + (qx - px) * s + (qy - py) * c;
    minX = std::min(minX, rx), maxX = std::max(maxX, rx), minY = std::min(minY, ry), maxY = std::max(maxY, ry);
  }
  return Around(minX, minY, maxX, maxY);
}

struct KeyHash {
  uint64_t h = 1469598103934665603ull;
  KeyHash& operator<<(int64_t v) {
    h = (h ^ static_cast<uint64_t>(v)) * 1099511628211ull;
    return *this;
  }
  KeyHash& operator<<(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return *this << static_cast<int64_t>(bits);
  }
};

// The whole pixels a software copy lands on: SDL's software renderer truncates like this.
SDL_Rect Truncated(const SDL_FRect& r) {
  return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// Drops the entries not used for `after` frames, each handed to `drop` first.
template <class Map, class Drop>
void Evict(Map& m, uint64_t frame, uint64_t after, Drop drop) {
  for (auto it = m.begin(); it != m.end();) {
    if (frame - it->second.lastUsed > after) {
      drop(it->second);
      it = m.erase(it);
    } else {
      ++it;
    }
  }
}
template <class Map>
void Evict(Map& m, uint64_t frame, uint64_t after) {
  Evict(m, frame, after, [](const auto&) {});
}
constexpr auto kDestroyTexture = [](const auto& c) { SDL_DestroyTexture(c.tex); };
}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* r, SDL_Surface* frame) : r_(r) {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
  fontPath_ = FindGameFont(false);
  boldFontPath_ = FindGameFont(true);
  SdlTextMeasurer::Install();  // the UI lays text out with the fonts drawn here
  if (fontPath_.empty()) Log::Error("no font found: texts will not be drawn");
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
  if (software_ && frame && frame->format && frame->format->BytesPerPixel == 4) {
    frame_surface_ = frame;
    const SDL_PixelFormat& f = *frame->format;
    layout_ = {f.Rshift, f.Gshift, f.Bshift, f.Ashift, f.Amask != 0};
  }
  copies_ = std::make_unique<SdlCopyCache>(r_, direct());
}

namespace {
// A surface's pixels as RGBA bytes.
Image ImageFromSurface(SDL_Surface* surf) {
  Image img;
  if (!surf) return img;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return img;
  img = Image::ToBeFilled(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(img.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return img;
}
}  // namespace

void SdlDrawListRenderer::SetClip(const SDL_Rect* r) {
  SDL_RenderSetClipRect(r_, r);
  clipped_ = r != nullptr;
  if (r) clip_ = *r;
}

// Draws straight onto the frame's pixels, after what SDL drew before, locked while it does.
template <class Paints>
void SdlDrawListRenderer::OntoFrame(const Paints& paint) {
  SDL_RenderFlush(r_);
  const bool lock = SDL_MUSTLOCK(frame_surface_);
  if (lock && SDL_LockSurface(frame_surface_) != 0) return;
  paint(FramePixels{static_cast<uint8_t*>(frame_surface_->pixels), frame_surface_->w, frame_surface_->h,
                    frame_surface_->pitch, layout_});
  if (lock) SDL_UnlockSurface(frame_surface_);
}

// `src` of the picture onto the frame with its top-left at (x, y), inside the clip.
void SdlDrawListRenderer::Blit(const Image& img, const SDL_Rect& src, int x, int y, const Paint& p) {
  PixelRect bounds{0, 0, frame_surface_->w, frame_surface_->h};
  if (clipped_ && (bounds = bounds.Intersect(ToPixels(clip_))).Empty()) return;
  const BlitSpan span = PlaceBlit(img.width(), img.height(), ToPixels(src), x, y, bounds);
  if (span.Empty()) return;
  const BlitOp op = p.mode == SDL_BLENDMODE_NONE ? BlitOp::kCopy : p.mode == SDL_BLENDMODE_ADD ? BlitOp::kAdd : BlitOp::kBlend;
  OntoFrame([&](const FramePixels& frame) { BlitOnto(frame, img, span, p.r, p.g, p.b, p.a, op); });
}



SdlDrawListRenderer::~SdlDrawListRenderer() {
  for (auto& [id, c] : textures_) SDL_DestroyTexture(c.tex);
  copies_.reset();
  for (auto& [k, c] : texts_) SDL_DestroyTexture(c.tex);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (target_) SDL_DestroyTexture(target_);
}

SDL_Texture* SdlDrawListRenderer::TextureFor(const Texture* t) {
  auto& c = textures_[t->id()];
  c.lastUsed = frame_;
  if (c.tex && c.version == t->version()) return c.tex;
  if (c.tex) SDL_DestroyTexture(c.tex);
  c.tex = nullptr;
  if (t->width() <= 0 || t->height() <= 0) return nullptr;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, t->smooth ? "linear" : "nearest");
  c.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
  if (!c.tex) return nullptr;
  SDL_UpdateTexture(c.tex, nullptr, t->image().data(), t->width() * 4);
  SDL_SetTextureBlendMode(c.tex, SDL_BLENDMODE_BLEND);
  c.version = t->version();
  // A large sprite drawn as it is (a backdrop) needs its pixels only here: one decoded copy
  // is enough. (Opaque() looks at them first.)
  if (static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4 >= kReleaseAfterUploadBytes) {
    Opaque(t);
    const_cast<Texture*>(t)->ReleasePixels();
  }
  return c.tex;
}

bool SdlDrawListRenderer::Opaque(const Texture* t) const {
  auto& o = opaque_[t->id()];
  o.lastUsed = frame_;
  if (o.version != t->version()) {
    o.version = t->version();
    const Image& img = t->image();
    const uint8_t* px = img.data();
    const size_t n = img.byteSize();
    o.opaque = n > 0;
    for (size_t i = 3; i < n && o.opaque; i += 4) o.opaque = px[i] == 255;
  }
  return o.opaque;
}

// Opaque pixels drawn at full strength replace what is below them: a plain copy, not a blend
// (the same pixels, at a fraction of the cost). A level's backdrop is drawn so in every region.
SDL_BlendMode SdlDrawListRenderer::BlendFor(const DrawItem& d) const {
  if (!software_ || !d.texture || d.color.A8() != 255) return SDL_BLENDMODE_BLEND;
  return Opaque(d.texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// The item's tint, blended by its alpha.
SdlDrawListRenderer::Paint SdlDrawListRenderer::Blended(const DrawItem& d) {
  return {d.color.R8(), d.color.G8(), d.color.B8(), d.color.A8(), SDL_BLENDMODE_BLEND};
}

SdlDrawListRenderer::Paint SdlDrawListRenderer::PaintFor(const DrawItem& d) const {
  Paint p = Blended(d);
  p.mode = BlendFor(d);
  return p;
}

// The additive pass of an item's glow (false when it has none).
bool SdlDrawListRenderer::GlowPaint(const DrawItem& d, Paint& p) {
  if (!(d.glow > 0)) return false;
  const float g = std::min(d.glow, 1.0f);
  const Color c{d.color.r * g, d.color.g * g, d.color.b * g, d.color.a};
  p = {c.R8(), c.G8(), c.B8(), c.A8(), SDL_BLENDMODE_ADD};
  return true;
}

static void Apply(SDL_Texture* t, const SdlDrawListRenderer::Paint& p) {
  SDL_SetTextureColorMod(t, p.r, p.g, p.b);
  SDL_SetTextureAlphaMod(t, p.a);
  SDL_SetTextureBlendMode(t, p.mode);
}

bool SdlDrawListRenderer::Covers(const DrawItem& d, const SDL_Rect& region) {
  const SDL_Rect both = CoveredPart(d, region);
  return SDL_RectEquals(&both, &region);
}

// The part of the region an opaque sprite drawn as it is replaces every pixel of (empty when
// it is not one).
SDL_Rect SdlDrawListRenderer::CoveredPart(const DrawItem& d, const SDL_Rect& region) {
  SDL_Rect both{0, 0, 0, 0};
  if (!software_ || d.kind != DrawItem::Kind::Sprite || !d.texture || d.rotation != 0 || d.flipX || d.flipY ||
      d.glow > 0 || d.clipped)
    return both;
  if (d.texture->width() <= 0 || BlendFor(d) != SDL_BLENDMODE_NONE) return both;
  if (d.src.x < 0 || d.src.y < 0 || d.src.w <= 0 || d.src.h <= 0) return both;
  const SDL_Rect q = Truncated(SpriteQuad(d));
  if (!SDL_IntersectRect(&q, &region, &both)) both = {0, 0, 0, 0};
  return both;
}

// One textured quad. The software renderer truncates its destination to whole pixels; here the
// same truncation picks the size of the pre-scaled copy, which is then blitted 1:1. A texture
// only ever drawn scaled is never uploaded whole: its pre-scaled copies are all the renderer keeps.
void SdlDrawListRenderer::Copy(const Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const Paint& p) {
  if (!software_) {
    if (SDL_Texture* t = TextureFor(tex)) {
      Apply(t, p);
      SDL_RenderCopyF(r_, t, &src, &dst);
    }
    return;
  }
  SDL_Rect d{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
  if (d.w <= 0 || d.h <= 0 || src.w <= 0 || src.h <= 0) return;
  const bool whole = d.w == src.w && d.h == src.h;
  if (direct()) {
    if (whole) {
      Blit(tex->image(), src, d.x, d.y, p);
    } else if (const Image& scaled = copies_->Scaled(tex, src, d.w, d.h).image; !scaled.empty()) {
      Blit(scaled, {0, 0, d.w, d.h}, d.x, d.y, p);
    }
    return;
  }
  SDL_Texture* t = whole ? TextureFor(tex) : copies_->Scaled(tex, src, d.w, d.h).tex;
  if (!t) return;
  Apply(t, p);
  SDL_RenderCopy(r_, t, whole ? &src : nullptr, &d);
}

TTF_Font* SdlDrawListRenderer::Font(int px, bool bold) {
  px = std::clamp(px, 4, 400);
  auto key = std::make_pair(px, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold && !boldFontPath_.empty() ? boldFontPath_ : fontPath_;
  TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
  fonts_[key] = f;
  return f;
}

const SdlDrawListRenderer::CachedText& SdlDrawListRenderer::TextFor(const DrawItem& d) {
  static const CachedText none;
  float s = box_.scale;
  int px = static_cast<int>(std::lround(d.fontSize * s));
  TTF_Font* f = Font(px, d.bold);
  if (!f || d.text.empty()) return none;
  int wrap = d.wrap ? std::max(1, static_cast<int>(d.rect.w * s)) : 0;
  TextKeyView key{d.text, px, d.bold, wrap, static_cast<int>(d.align)};
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    SDL_Color white{255, 255, 255, 255};
    // Wrapped lines line up like the box they sit in (centred text wraps centred).
    TTF_SetFontWrappedAlign(f, d.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                               : d.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* surf = wrap ? TTF_RenderUTF8_Blended_Wrapped(f, d.text.c_str(), white, static_cast<Uint32>(wrap))
                             : TTF_RenderUTF8_Blended(f, d.text.c_str(), white);
    CachedText ct;
    if (surf) {
      ct.tex = SDL_CreateTextureFromSurface(r_, surf);
      if (direct()) ct.image = ImageFromSurface(surf);
      ct.w = surf->w;
      ct.h = surf->h;
      SDL_FreeSurface(surf);
    }
    it = texts_.emplace(TextKey{d.text, px, d.bold, wrap, static_cast<int>(d.align)}, std::move(ct)).first;
  }
  it->second.lastUsed = frame_;
  return it->second;
}

// Where an item may touch the output: the quad (turned when rotated), inside its clip and the
// letterboxed area.
PixelRect SdlDrawListRenderer::Bounds(const DrawItem& d) {
  const float s = box_.scale;
  PixelRect r;
  switch (d.kind) {
    case DrawItem::Kind::Sprite:
    case DrawItem::Kind::Sliced: {
      if (!d.texture) return {};
      SDL_FRect q = SpriteQuad(d);
      if (software_ && d.kind == DrawItem::Kind::Sprite && (d.rotation != 0 || d.flipX || d.flipY)) {
        const TurnedPlace p = PlaceTurned(d);  // drawn from whole pixels: see DrawTurned
        r = Turned(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w), static_cast<float>(p.h),
                   p.cx, p.cy, d.rotation);
      } else {
        r = d.kind == DrawItem::Kind::Sprite ? Turned(q.x, q.y, q.w, q.h, d.pivot.x * q.w, d.pivot.y * q.h, d.rotation)
                                             : Around(q.x, q.y, q.x + q.w, q.y + q.h);
      }
      break;
    }
    case DrawItem::Kind::Text: {
      const CachedText& t = TextFor(d);
      if (!t.tex) return {};
      SDL_FRect q = TextQuad(d, t);
      float rx = box_.offsetX + d.rect.x * s, ry = box_.offsetY + d.rect.y * s;
      r = Turned(q.x, q.y, q.w, q.h, rx + d.rect.w * s * 0.5f - q.x, ry + d.rect.h * s * 0.5f - q.y, d.rotation);
      break;
    }
    case DrawItem::Kind::Solid: {
      SDL_FRect q = SolidQuad(d);
      r = Around(q.x, q.y, q.x + q.w, q.y + q.h);
      break;
    }
  }
  if (d.clipped) r = r.Intersect(box_.Covering(d.clip));
  return r.Intersect({0, 0, width_, height_});
}

void SdlDrawListRenderer::BeginFrame(int w, int h) {
  ++frame_;
  copies_->BeginFrame(frame_);
  // A scene widening the surface moves the letterbox as a new window size would.
  if (w != width_ || h != height_ || Surface::Width() != surfaceWidth_) damage_.Invalidate();
  width_ = w, height_ = h;
  surfaceWidth_ = Surface::Width();
  Surface::NoteOutput(w, h);
  box_ = Letterbox::Fit(w, h);
  if (!software_ && !targetFailed_ && SDL_RenderTargetSupported(r_)) {
    int tw = 0, th = 0;
    if (target_) SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
    if (!target_ || tw != w || th != h) {
      if (target_) SDL_DestroyTexture(target_);
      target_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
      if (!target_) targetFailed_ = true;
      damage_.Invalidate();
    }
  }
  // Without a frame of our own every frame starts from nothing.
  if (!software_ && !target_) damage_.Invalidate();
}

void SdlDrawListRenderer::EndFrame() {
  SetClip(nullptr);
  // Forget what nobody drew for a while (its owner may be long gone). Walking every cache is
  // not free, so that look is taken every few frames; the budgets are kept every frame.
  const bool sweep = frame_ % kSweepEveryFrames == 0;
  if (sweep) {
    Evict(textures_, frame_, kEvictAfterFrames, kDestroyTexture);
    Evict(texts_, frame_, kEvictAfterFrames, kDestroyTexture);
    Evict(opaque_, frame_, kEvictAfterFrames);
  }
  const size_t frameBytes = static_cast<size_t>(std::max(width_, 0)) * static_cast<size_t>(std::max(height_, 0)) * 4;
  copies_->EndFrame(frameBytes, sweep);
}

void SdlDrawListRenderer::Draw(const DrawList& list, int w, int h) {
  damage_.Invalidate();
  DrawChanges(list, w, h);
}

const std::vector<PixelRect>& SdlDrawListRenderer::Damage(const DrawList& list, int w, int h) {
  BeginFrame(w, h);
  const auto& items = list.items();
  if (software_) {
    keys_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys_[i] = PixelKey(items[i]);
  }
  // Most frames change nothing: then where each item lands is never needed.
  if (damage_.Unchanged(list, w, h, software_ ? &keys_ : nullptr)) return damage_.damage();
  bounds_.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) bounds_[i] = Bounds(items[i]);
  return damage_.Update(list, bounds_, w, h, software_ ? &keys_ : nullptr);
}

const std::vector<PixelRect>& SdlDrawListRenderer::DrawChanges(const DrawList& list, int w, int h) {
  const auto& rects = Damage(list, w, h);
  if (!rects.empty()) {
    if (target_) SDL_SetRenderTarget(r_, target_);
    DrawRegions(list, rects);
    if (target_) {
      SDL_SetRenderTarget(r_, nullptr);
      SDL_RenderSetClipRect(r_, nullptr);
      SDL_RenderCopy(r_, target_, nullptr, nullptr);
    }
  }
  EndFrame();
  return rects;
}

void SdlDrawListRenderer::DrawRegions(const DrawList& list, const std::vector<PixelRect>& rects) {
  const Rect a = box_.Area();
  const SDL_FRect area{a.x, a.y, a.w, a.h};
  SDL_Rect areaClip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                    static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
  // The letterbox bars only exist outside a play area on whole pixels; inside it the clear
  // colour covers every pixel, so painting black first would be a wasted pass.
  const bool wholeArea = area.x == std::floor(area.x) && area.y == std::floor(area.y) &&
                         area.w == std::floor(area.w) && area.h == std::floor(area.h);
  for (const PixelRect& pr : rects) {
    SDL_Rect region = ToSdl(pr), inside;
    const bool inArea = SDL_IntersectRect(&region, &areaClip, &inside);
    if (!(inArea && SDL_RectEquals(&inside, &region))) {
      // Outside the area's whole pixels nothing is drawn but black: a region reaching into a
      // bar (an item's margin at the area's edge) is black there and drawn as usual inside.
      FillBars(region, areaClip);
      if (inArea) DrawRegion(list, inside, area, areaClip, wholeArea);
      continue;
    }
    DrawRegion(list, region, area, areaClip, wholeArea);
  }
}

// The parts of `region` outside the play area, black.
void SdlDrawListRenderer::FillBars(const SDL_Rect& region, const SDL_Rect& areaClip) {
  const int x0 = region.x, y0 = region.y, x1 = region.x + region.w, y1 = region.y + region.h;
  const int ax0 = std::clamp(areaClip.x, x0, x1), ax1 = std::clamp(areaClip.x + areaClip.w, ax0, x1);
  const int ay0 = std::clamp(areaClip.y, y0, y1), ay1 = std::clamp(areaClip.y + areaClip.h, ay0, y1);
  const SDL_Rect bars[4] = {{x0, y0, region.w, ay0 - y0},
                            {x0, ay1, region.w, y1 - ay1},
                            {x0, ay0, ax0 - x0, ay1 - ay0},
                            {ax1, ay0, x1 - ax1, ay1 - ay0}};
  SetClip(&region);
  if (direct()) {
    for (const SDL_Rect& b : bars) FillDirect(ToPixels(b), 0, 0, 0);
    return;
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_RenderFillRect(r_, &b);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// An opaque fill straight onto the frame, inside the clip: the pixels SDL's fill with no
// blending writes, without its per-call work.
void SdlDrawListRenderer::FillDirect(const PixelRect& rect, uint8_t r, uint8_t g, uint8_t b) {
  PixelRect fill = rect.Intersect({0, 0, frame_surface_->w, frame_surface_->h});
  if (clipped_) fill = fill.Intersect(ToPixels(clip_));
  if (fill.Empty()) return;
  OntoFrame([&](const FramePixels& frame) { FillOnto(frame, fill, r, g, b); });
}

void SdlDrawListRenderer::DrawRegion(const DrawList& list, const SDL_Rect& region, const SDL_FRect& area,
                                     const SDL_Rect& areaClip, bool wholeArea) {
  const PixelRect pr{region.x, region.y, region.w, region.h};
  const Color& cc = list.clearColor;
  const auto& items = list.items();
  // Nothing below an opaque item that covers the whole region shows: start from it.
  SDL_Rect inArea;
  if (software_ && SDL_IntersectRect(&region, &areaClip, &inArea) && SDL_RectEquals(&inArea, &region)) {
    for (size_t i = items.size(); i-- > 0;) {
      const PixelRect& b = bounds_[i];
      if (b.x > pr.x || b.y > pr.y || b.x + b.w < pr.x + pr.w || b.y + b.h < pr.y + pr.h) continue;
      if (Covers(items[i], region)) {
        SetClip(&region);
        for (size_t j = i; j < items.size(); ++j)
          if (bounds_[j].Intersects(pr)) DrawItemClipped(items[j], region);
        return;
      }
    }
    // A backdrop whose edge crosses the region (a versus board's, above the HUD band or the
    // strip under the boards): the part it covers starts from it, only the rest from the clear
    // colour. Each part is redrawn whole, as any region is.
    for (size_t i = items.size(); i-- > 0;) {
      // Only an item as wide or as high as the region can cover a band or column of it.
      const PixelRect& b = bounds_[i];
      const bool wide = b.x <= pr.x && b.x + b.w >= pr.x + pr.w, high = b.y <= pr.y && b.y + b.h >= pr.y + pr.h;
      if (!(wide || high) || !b.Intersects(pr)) continue;
      const SDL_Rect c = CoveredPart(items[i], region);
      if (c.w <= 0 || c.h <= 0 || 2 * c.w * c.h < region.w * region.h) continue;
      const bool band = c.x == region.x && c.w == region.w && (c.y == region.y || c.y + c.h == region.y + region.h);
      const bool column = c.y == region.y && c.h == region.h && (c.x == region.x || c.x + c.w == region.x + region.w);
      if (!band && !column) continue;
      SDL_Rect rest = region;
      if (band) {
        rest.y = c.y == region.y ? c.y + c.h : region.y;
        rest.h = region.h - c.h;
      } else {
        rest.x = c.x == region.x ? c.x + c.w : region.x;
        rest.w = region.w - c.w;
      }
      DrawRegion(list, c, area, areaClip, wholeArea);
      DrawRegion(list, rest, area, areaClip, wholeArea);
      return;
    }
  }
  SetClip(&region);
  SDL_Rect bare;
  const bool inWholeArea = wholeArea && SDL_IntersectRect(&region, &areaClip, &bare) && SDL_RectEquals(&bare, &region);
  if (direct()) {
    // The area's fill covers the pixels SDL's would (its rectangle truncated); black goes
    // first only where that leaves some of the region bare.
    const SDL_Rect fill = Truncated(area);
    SDL_Rect under;
    if (!inWholeArea && !(SDL_IntersectRect(&region, &fill, &under) && SDL_RectEquals(&under, &region)))
      FillDirect(pr, 0, 0, 0);
    FillDirect({fill.x, fill.y, std::max(fill.w, 1), std::max(fill.h, 1)}, cc.R8(), cc.G8(), cc.B8());
  } else {
    // Both fills are opaque: written, not blended (the same pixels, a plain fill is far cheaper).
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    if (!inWholeArea) {
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      SDL_RenderFillRect(r_, &region);
    }
    SDL_SetRenderDrawColor(r_, cc.R8(), cc.G8(), cc.B8(), 255);
    SDL_RenderFillRectF(r_, &area);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  }
  SDL_Rect inside;
  if (!SDL_IntersectRect(&region, &areaClip, &inside)) return;
  SetClip(&inside);
  for (size_t i = 0; i < items.size(); ++i)
    if (bounds_[i].Intersects(pr)) DrawItemClipped(items[i], inside);
}

void SdlDrawListRenderer::DrawItemClipped(const DrawItem& d, const SDL_Rect& region) {
  if (d.clipped) {
    SDL_Rect cr = ToSdl(box_.Covering(d.clip));
    if (!SDL_IntersectRect(&cr, &region, &cr)) return;
    SetClip(&cr);
  }
  switch (d.kind) {
    case DrawItem::Kind::Sprite: DrawSprite(d); break;
    case DrawItem::Kind::Sliced: DrawSliced(d); break;
    case DrawItem::Kind::Text: DrawText(d); break;
    case DrawItem::Kind::Solid: DrawSolid(d); break;
  }
  if (d.clipped) SetClip(&region);
}


SDL_FRect SdlDrawListRenderer::SpriteQuad(const DrawItem& d) const {
  float s = box_.scale;
  return {box_.offsetX + (d.pos.x - d.pivot.x * d.size.x) * s, box_.offsetY + (d.pos.y - d.pivot.y * d.size.y) * s,
          d.size.x * s, d.size.y * s};
}

// What decides the pixels of an item's geometry in the software renderer; two frames with the
// same key draw the same pixels (the rest of the item is compared by the tracker).
uint64_t SdlDrawListRenderer::PixelKey(const DrawItem& d) {
  KeyHash k;
  k << static_cast<int64_t>(d.kind);
  switch (d.kind) {
    case DrawItem::Kind::Sprite: {
      SDL_FRect q = SpriteQuad(d);
      if (d.rotation == 0 && !d.flipX && !d.flipY) {
        SDL_Rect r = Truncated(q);
        k << int64_t{r.x} << int64_t{r.y} << int64_t{r.w} << int64_t{r.h};
      } else {
        const TurnedPlace p = PlaceTurned(d);
        k << int64_t{p.x} << int64_t{p.y} << int64_t{p.w} << int64_t{p.h} << d.rotation << d.pivot.x << d.pivot.y;
      }
      break;
    }
    case DrawItem::Kind::Sliced: {
      SDL_Rect srcs[9];
      SDL_FRect dsts[9];
      const int n = SlicedPieces(d, srcs, dsts);
      for (int i = 0; i < n; ++i) {
        SDL_Rect r = Truncated(dsts[i]);
        k << int64_t{srcs[i].x} << int64_t{srcs[i].y} << int64_t{srcs[i].w} << int64_t{srcs[i].h} << int64_t{r.x}
          << int64_t{r.y} << int64_t{r.w} << int64_t{r.h};
      }
      break;
    }
    case DrawItem::Kind::Text: {
      const CachedText& t = TextFor(d);
      SDL_FRect q = TextQuad(d, t);
      k << static_cast<int64_t>(reinterpret_cast<uintptr_t>(t.tex)) << q.x << q.y << q.w << q.h << d.rotation;
      if (d.rotation != 0) k << d.rect.x << d.rect.y << d.rect.w << d.rect.h;
      break;
    }
    case DrawItem::Kind::Solid: {
      SDL_Rect r = Truncated(SolidQuad(d));
      k << int64_t{r.x} << int64_t{r.y} << int64_t{r.w} << int64_t{r.h};
      break;
    }
  }
  return k.h;
}

void SdlDrawListRenderer::DrawSprite(const DrawItem& d) {
  if (!d.texture || d.texture->width() <= 0 || d.texture->height() <= 0) return;
  SDL_Rect src{static_cast<int>(d.src.x), static_cast<int>(d.src.y), static_cast<int>(d.src.w), static_cast<int>(d.src.h)};
  float s = box_.scale;
  SDL_FRect dst = SpriteQuad(d);
  if (d.rotation == 0 && !d.flipX && !d.flipY) {
    Copy(d.texture, src, dst, PaintFor(d));
    if (Paint glow; GlowPaint(d, glow)) Copy(d.texture, src, dst, glow);
    return;
  }
  if (software_) {
    DrawTurned(d, src);
    return;
  }
  SDL_Texture* t = TextureFor(d.texture);
  if (!t) return;
  Apply(t, Blended(d));
  SDL_FPoint center{d.pivot.x * d.size.x * s, d.pivot.y * d.size.y * s};
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r_, t, &src, &dst, d.rotation, &center, static_cast<SDL_RendererFlip>(flip));
  if (Paint glow; GlowPaint(d, glow)) {
    Apply(t, glow);
    SDL_RenderCopyExF(r_, t, &src, &dst, d.rotation, &center, static_cast<SDL_RendererFlip>(flip));
  }
}

// Where a turned sprite lands in software: its quad on whole pixels (floored, like the copies
// that are not turned), turned about its pivot.
SdlDrawListRenderer::TurnedPlace SdlDrawListRenderer::PlaceTurned(const DrawItem& d) const {
  SDL_FRect q = SpriteQuad(d);
  TurnedPlace p;
  p.x = static_cast<int>(std::floor(q.x));
  p.y = static_cast<int>(std::floor(q.y));
  p.w = static_cast<int>(q.w);
  p.h = static_cast<int>(q.h);
  p.cx = d.pivot.x * static_cast<float>(p.w);
  p.cy = d.pivot.y * static_cast<float>(p.h);
  return p;
}

// The software renderer would scale and turn a turned sprite again for every call (every
// damaged region it crosses), and its turned copy depends on where the clip cuts it. Here it is
// turned once into a cached copy that is then blitted 1:1.
void SdlDrawListRenderer::DrawTurned(const DrawItem& d, const SDL_Rect& src) {
  const TurnedPlace p = PlaceTurned(d);
  if (p.w <= 0 || p.h <= 0 || src.w <= 0 || src.h <= 0) return;
  const SdlCopyCache::Copy& c = copies_->Turned(d, src, {p.w, p.h, p.cx, p.cy});
  if (direct()) {
    if (c.image.empty()) return;
    Blit(c.image, {0, 0, c.w, c.h}, p.x + c.x, p.y + c.y, Blended(d));
    if (Paint glow; GlowPaint(d, glow)) Blit(c.image, {0, 0, c.w, c.h}, p.x + c.x, p.y + c.y, glow);
    return;
  }
  if (!c.tex) return;
  SDL_Rect to{p.x + c.x, p.y + c.y, c.w, c.h};
  Apply(c.tex, Blended(d));
  SDL_RenderCopy(r_, c.tex, nullptr, &to);
  if (Paint glow; GlowPaint(d, glow)) {
    Apply(c.tex, glow);
    SDL_RenderCopy(r_, c.tex, nullptr, &to);
  }
}

int SdlDrawListRenderer::SlicedPieces(const DrawItem& d, SDL_Rect* srcs, SDL_FRect* dsts) const {
  float s = box_.scale;
  float x0 = box_.offsetX + (d.pos.x - d.pivot.x * d.size.x) * s;
  float y0 = box_.offsetY + (d.pos.y - d.pivot.y * d.size.y) * s;
  float W = d.size.x * s, H = d.size.y * s;
  float bl = d.border.left * d.borderScale * s, br = d.border.right * d.borderScale * s;
  float bt = d.border.top * d.borderScale * s, bb = d.border.bottom * d.borderScale * s;
  // Borders never overlap: shrink them when the quad is smaller than both together.
  if (bl + br > W && bl + br > 0) { float k = W / (bl + br); bl *= k; br *= k; }
  if (bt + bb > H && bt + bb > 0) { float k = H / (bt + bb); bt *= k; bb *= k; }
  float sx[4] = {d.src.x, d.src.x + d.border.left, d.src.x + d.src.w - d.border.right, d.src.x + d.src.w};
  float sy[4] = {d.src.y, d.src.y + d.border.top, d.src.y + d.src.h - d.border.bottom, d.src.y + d.src.h};
  // Piece edges on whole pixels, shared by neighbours: no seam of a missing or doubled column
  // where one piece ends and the next begins while the quad scales.
  float dx[4] = {std::round(x0), std::round(x0 + bl), std::round(x0 + W - br), std::round(x0 + W)};
  float dy[4] = {std::round(y0), std::round(y0 + bt), std::round(y0 + H - bb), std::round(y0 + H)};
  int n = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      SDL_Rect src{static_cast<int>(sx[j]), static_cast<int>(sy[i]), static_cast<int>(sx[j + 1] - sx[j]),
                   static_cast<int>(sy[i + 1] - sy[i])};
      SDL_FRect dst{dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]};
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      srcs[n] = src;
      dsts[n++] = dst;
    }
  return n;
}

void SdlDrawListRenderer::DrawSliced(const DrawItem& d) {
  if (!d.texture || d.texture->width() <= 0 || d.texture->height() <= 0) return;
  SDL_Rect srcs[9];
  SDL_FRect dsts[9];
  const int n = SlicedPieces(d, srcs, dsts);
  const Paint paint = PaintFor(d);
  for (int i = 0; i < n; ++i) Copy(d.texture, srcs[i], dsts[i], paint);
  if (Paint glow; GlowPaint(d, glow))
    for (int i = 0; i < n; ++i) Copy(d.texture, srcs[i], dsts[i], glow);
}

// Where a text's texture goes: aligned in its box, on whole pixels.
SDL_FRect SdlDrawListRenderer::TextQuad(const DrawItem& d, const CachedText& t) const {
  float s = box_.scale;
  float rx = box_.offsetX + d.rect.x * s, ry = box_.offsetY + d.rect.y * s, rw = d.rect.w * s, rh = d.rect.h * s;
  float tw = static_cast<float>(t.w), th = static_cast<float>(t.h);
  float x = d.align == TextAlign::Left ? rx : d.align == TextAlign::Center ? rx + (rw - tw) * 0.5f : rx + rw - tw;
  float y = d.valign == TextVAlign::Top ? ry : d.valign == TextVAlign::Middle ? ry + (rh - th) * 0.5f : ry + rh - th;
  return {std::round(x), std::round(y), tw, th};
}

void SdlDrawListRenderer::DrawText(const DrawItem& d) {
  const CachedText& t = TextFor(d);
  if (!t.tex) return;
  float s = box_.scale;
  SDL_FRect dst = TextQuad(d, t);
  if (direct() && d.rotation == 0 && !t.image.empty()) {
    Blit(t.image, {0, 0, t.w, t.h}, static_cast<int>(dst.x), static_cast<int>(dst.y), Blended(d));
    return;
  }
  Apply(t.tex, Blended(d));
  if (d.rotation != 0) {
    float rx = box_.offsetX + d.rect.x * s, ry = box_.offsetY + d.rect.y * s, rw = d.rect.w * s, rh = d.rect.h * s;
    SDL_FPoint c{rx + rw * 0.5f - dst.x, ry + rh * 0.5f - dst.y};
    SDL_RenderCopyExF(r_, t.tex, nullptr, &dst, d.rotation, &c, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopyF(r_, t.tex, nullptr, &dst);
  }
}

SDL_FRect SdlDrawListRenderer::SolidQuad(const DrawItem& d) const {
  float s = box_.scale;
  return {box_.offsetX + d.rect.x * s, box_.offsetY + d.rect.y * s, d.rect.w * s, d.rect.h * s};
}

void SdlDrawListRenderer::DrawSolid(const DrawItem& d) {
  SDL_FRect dst = SolidQuad(d);
  if (direct() && layout_.hasAlpha) {
    // Straight onto the frame, on the whole pixels SDL's software renderer would fill (its
    // rectangle truncated, at least one pixel wide and high) inside the clip: a dimming layer
    // over the whole screen costs a fraction of SDL's fill.
    PixelRect fill{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                   std::max(static_cast<int>(dst.h), 1)};
    PixelRect bounds{0, 0, frame_surface_->w, frame_surface_->h};
    if (clipped_) bounds = bounds.Intersect(ToPixels(clip_));
    fill = fill.Intersect(bounds);
    if (fill.Empty()) return;
    OntoFrame([&](const FramePixels& frame) {
      BlendFillOnto(frame, fill, d.color.R8(), d.color.G8(), d.color.B8(), d.color.A8());
    });
    return;
  }
  SDL_SetRenderDrawColor(r_, d.color.R8(), d.color.G8(), d.color.B8(), d.color.A8());
  SDL_RenderFillRectF(r_, &dst);
}

}  // namespace eng
