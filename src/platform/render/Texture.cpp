/*
 * Holds pictures that can wait to be decoded until they are read, and the sprites cut from them. A
 * deferred texture keeps its decoder in source_, with a copy in decode_ while it waits. Decode or
 * TakeDecoded clears decode_, and ReleasePixels sets it again, so decode_ tells whether image_ is
 * filled.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

// Members initialise in declaration order, so image_ is filled before its size is read.
Texture::Texture(Image img, std::string name)
    : id_(g_nextTextureId++), image_(std::move(img)), width_(image_.width()), height_(image_.height()),
      name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<Image()> decode, std::string name) {
  auto t = std::make_shared<Texture>(Image(), std::move(name));
  t->width_ = std::max(0, width);
  t->height_ = std::max(0, height);
  t->source_ = std::move(decode);
  t->decode_ = t->source_;
  return t;
}

bool Texture::ReleasePixels() {
  // Without source_ the pixels could not be made again, so they stay.
  if (!source_) return false;
  if (!decode_) {
    image_ = Image();
    decode_ = source_;
  }
  return true;
}

bool Texture::TakeDecoded(Image img) const {
  if (!decode_ || img.width() != width_ || img.height() != height_) return false;
  decode_ = nullptr;
  image_ = std::move(img);
  return true;
}

void Texture::Decode() const {
  auto decode = std::move(decode_);
  decode_ = nullptr;
  image_ = decode ? decode() : Image();
  if (image_.width() != width_ || image_.height() != height_) image_ = Image(width_, height_);  // never a surprise size
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(tex);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Zero, negative or NaN becomes 100, since worldSize divides by it.
  s->ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border_ = border;
  s->name_ = name.empty() && s->texture_ ? s->texture_->name() : std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, float pixelsPerUnit, Vec2 pivot,
                                            SpriteBorder border) {
  // Measured before tex is moved into Create, which leaves it null here.
  Rect r{0, 0, static_cast<float>(tex ? tex->width() : 0), static_cast<float>(tex ? tex->height() : 0)};
  return Create(std::move(tex), r, pivot, pixelsPerUnit, border);
}

}  // namespace eng
