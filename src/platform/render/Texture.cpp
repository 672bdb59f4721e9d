#include "platform/render/Texture.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture::Texture(Image img, std::string name) : id_(g_nextTextureId++), image_(std::move(img)), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       SpriteBorder border, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(tex);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border_ = border;
  s->name_ = name.empty() && s->texture_ ? s->texture_->name() : std::move(name);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> tex, float pixelsPerUnit, Vec2 pivot,
                                            SpriteBorder border) {
  Rect r{0, 0, static_cast<float>(tex ? tex->width() : 0), static_cast<float>(tex ? tex->height() : 0)};
  return Create(std::move(tex), r, pivot, pixelsPerUnit, border);
}

}  // namespace eng
