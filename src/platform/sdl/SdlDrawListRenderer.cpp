#include "platform/sdl/SdlDrawListRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sdl/SdlTextMeasurer.h"

namespace eng {
namespace {
constexpr uint64_t kEvictAfterFrames = 300;
}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* r) : r_(r) {
  if (!TTF_WasInit() && TTF_Init() != 0) Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
  fontPath_ = FindGameFont(false);
  boldFontPath_ = FindGameFont(true);
  SdlTextMeasurer::Install();  // the UI lays text out with the fonts drawn here
  if (fontPath_.empty()) Log::Error("no font found: texts will not be drawn");
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

SdlDrawListRenderer::~SdlDrawListRenderer() {
  for (auto& [id, c] : textures_) SDL_DestroyTexture(c.tex);
  for (auto& [k, c] : texts_) SDL_DestroyTexture(c.tex);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

Letterbox SdlDrawListRenderer::Fit(int w, int h) {
  Letterbox b;
  b.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
  if (b.scale <= 0) b.scale = 1;
  b.offsetX = (w - kReferenceWidth * b.scale) * 0.5f;
  b.offsetY = (h - kReferenceHeight * b.scale) * 0.5f;
  return b;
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
  return c.tex;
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

void SdlDrawListRenderer::Draw(const DrawList& list, int w, int h) {
  ++frame_;
  box_ = Fit(w, h);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  SDL_FRect area{box_.offsetX, box_.offsetY, kReferenceWidth * box_.scale, kReferenceHeight * box_.scale};
  const Color& cc = list.clearColor;
  SDL_SetRenderDrawColor(r_, cc.R8(), cc.G8(), cc.B8(), 255);
  SDL_RenderFillRectF(r_, &area);
  SDL_Rect areaClip{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                    static_cast<int>(std::ceil(area.w)), static_cast<int>(std::ceil(area.h))};
  bool clipped = false;
  SDL_RenderSetClipRect(r_, &areaClip);
  for (const DrawItem& d : list.items()) {
    if (d.clipped) {
      SDL_Rect cr{static_cast<int>(std::floor(box_.offsetX + d.clip.x * box_.scale)),
                  static_cast<int>(std::floor(box_.offsetY + d.clip.y * box_.scale)),
                  static_cast<int>(std::ceil(d.clip.w * box_.scale)), static_cast<int>(std::ceil(d.clip.h * box_.scale))};
      SDL_IntersectRect(&cr, &areaClip, &cr);
      SDL_RenderSetClipRect(r_, &cr);
      clipped = true;
    } else if (clipped) {
      SDL_RenderSetClipRect(r_, &areaClip);
      clipped = false;
    }
    switch (d.kind) {
      case DrawItem::Kind::Sprite: DrawSprite(d); break;
      case DrawItem::Kind::Sliced: DrawSliced(d); break;
      case DrawItem::Kind::Text: DrawText(d); break;
      case DrawItem::Kind::Solid: DrawSolid(d); break;
    }
  }
  SDL_RenderSetClipRect(r_, nullptr);
  // Forget textures nobody drew for a while (their owners may be long gone).
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

static void Tint(SDL_Texture* t, const Color& c) {
  SDL_SetTextureColorMod(t, c.R8(), c.G8(), c.B8());
  SDL_SetTextureAlphaMod(t, c.A8());
}

void SdlDrawListRenderer::DrawSprite(const DrawItem& d) {
  if (!d.texture) return;
  SDL_Texture* t = TextureFor(d.texture);
  if (!t) return;
  Tint(t, d.color);
  SDL_Rect src{static_cast<int>(d.src.x), static_cast<int>(d.src.y), static_cast<int>(d.src.w), static_cast<int>(d.src.h)};
  float s = box_.scale;
  SDL_FRect dst{box_.offsetX + (d.pos.x - d.pivot.x * d.size.x) * s, box_.offsetY + (d.pos.y - d.pivot.y * d.size.y) * s,
                d.size.x * s, d.size.y * s};
  SDL_FPoint center{d.pivot.x * d.size.x * s, d.pivot.y * d.size.y * s};
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r_, t, &src, &dst, d.rotation, &center, static_cast<SDL_RendererFlip>(flip));
  if (BeginGlow(t, d)) {
    SDL_RenderCopyExF(r_, t, &src, &dst, d.rotation, &center, static_cast<SDL_RendererFlip>(flip));
    EndGlow(t);
  }
}

bool SdlDrawListRenderer::BeginGlow(SDL_Texture* t, const DrawItem& d) {
  if (!(d.glow > 0)) return false;
  const float g = std::min(d.glow, 1.0f);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
  Tint(t, Color{d.color.r * g, d.color.g * g, d.color.b * g, d.color.a});
  return true;
}

void SdlDrawListRenderer::EndGlow(SDL_Texture* t) { SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND); }

void SdlDrawListRenderer::DrawSliced(const DrawItem& d) {
  if (!d.texture) return;
  SDL_Texture* t = TextureFor(d.texture);
  if (!t) return;
  Tint(t, d.color);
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
  float dx[4] = {x0, x0 + bl, x0 + W - br, x0 + W};
  float dy[4] = {y0, y0 + bt, y0 + H - bb, y0 + H};
  auto pieces = [&] {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        SDL_Rect src{static_cast<int>(sx[j]), static_cast<int>(sy[i]), static_cast<int>(sx[j + 1] - sx[j]),
                     static_cast<int>(sy[i + 1] - sy[i])};
        SDL_FRect dst{dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]};
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        SDL_RenderCopyF(r_, t, &src, &dst);
      }
  };
  pieces();
  if (BeginGlow(t, d)) {
    pieces();
    EndGlow(t);
  }
}

void SdlDrawListRenderer::DrawText(const DrawItem& d) {
  if (d.text.empty()) return;
  float s = box_.scale;
  int px = static_cast<int>(std::lround(d.fontSize * s));
  TTF_Font* f = Font(px, d.bold);
  if (!f) return;
  int wrap = d.wrap ? std::max(1, static_cast<int>(d.rect.w * s)) : 0;
  TextKey key{d.text, px, d.bold, wrap, static_cast<int>(d.align)};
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
      ct.w = surf->w;
      ct.h = surf->h;
      SDL_FreeSurface(surf);
    }
    it = texts_.emplace(key, ct).first;
  }
  it->second.lastUsed = frame_;
  if (!it->second.tex) return;
  Tint(it->second.tex, d.color);
  float rx = box_.offsetX + d.rect.x * s, ry = box_.offsetY + d.rect.y * s, rw = d.rect.w * s, rh = d.rect.h * s;
  float tw = static_cast<float>(it->second.w), th = static_cast<float>(it->second.h);
  float x = d.align == TextAlign::Left ? rx : d.align == TextAlign::Center ? rx + (rw - tw) * 0.5f : rx + rw - tw;
  float y = d.valign == TextVAlign::Top ? ry : d.valign == TextVAlign::Middle ? ry + (rh - th) * 0.5f : ry + rh - th;
  SDL_FRect dst{std::round(x), std::round(y), tw, th};
  if (d.rotation != 0) {
    SDL_FPoint c{rx + rw * 0.5f - dst.x, ry + rh * 0.5f - dst.y};
    SDL_RenderCopyExF(r_, it->second.tex, nullptr, &dst, d.rotation, &c, SDL_FLIP_NONE);
  } else {
    SDL_RenderCopyF(r_, it->second.tex, nullptr, &dst);
  }
}

void SdlDrawListRenderer::DrawSolid(const DrawItem& d) {
  float s = box_.scale;
  SDL_SetRenderDrawColor(r_, d.color.R8(), d.color.G8(), d.color.B8(), d.color.A8());
  SDL_FRect dst{box_.offsetX + d.rect.x * s, box_.offsetY + d.rect.y * s, d.rect.w * s, d.rect.h * s};
  SDL_RenderFillRectF(r_, &dst);
}

}  // namespace eng
