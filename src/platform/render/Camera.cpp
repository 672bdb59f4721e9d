/*
 * Maps between reference pixels (y down) and world units (y up), and turns a sprite component into
 * a DrawItem. Render places and scales the item through the context's camera, while bounds works
 * in world units and needs none.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Surface.h"

namespace eng {

Camera* Camera::main() {
  // The first enabled camera is only a fallback: a tagged one later in the list still wins.
  Camera* first = nullptr;
  for (Component* found : Engine::Get().ObjectsOfType<Camera>()) {
    Camera* c = static_cast<Camera*>(found);
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Vec2 Camera::ScreenToWorldPoint(Vec2 s) const {
  Vec2 cam = gameObject()->transform().position();
  float ppu = PixelsPerUnit();
  // At orthographicSize 5 a unit is 1920 / 10 = 192 pixels, so s.y = 0 gives cam.y + 5.
  return {cam.x + (s.x - Surface::Width() * 0.5f) / ppu, cam.y - (s.y - kReferenceHeight * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 w) const {
  Vec2 cam = gameObject()->transform().position();
  float ppu = PixelsPerUnit();
  return {Surface::Width() * 0.5f + (w.x - cam.x) * ppu, kReferenceHeight * 0.5f - (w.y - cam.y) * ppu};
}

float Camera::WorldWidth() const { return Surface::Width() / PixelsPerUnit(); }

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return {transform().position(), {0, 0}};
  Vec2 scale = transform().lossyScale();
  Vec2 sz = drawMode == DrawMode::Simple ? sprite->worldSize() : size;
  sz = {sz.x * std::fabs(scale.x), sz.y * std::fabs(scale.y)};
  Vec2 pv = sprite->pivot();
  // Centre of the quad relative to the pivot, then rotated.
  Vec2 off{(0.5f - pv.x) * sz.x, (0.5f - pv.y) * sz.y};
  float rot = transform().rotation();
  Vec2 center = transform().position() + off.Rotated(rot);
  // The upright box around the turned quad: 2 x 1 at 90 degrees has c = 0, s = 1 and becomes 1 x
  // 2.
  float r = rot * kDeg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  return {center, {sz.x * c + sz.y * s, sz.x * s + sz.y * c}};
}

void SpriteRenderer::Render(RenderContext& ctx) {
  if (!sprite || !sprite->texture() || color.a <= 0) return;
  float ppu = ctx.camera.PixelsPerUnit();
  Vec2 scale = transform().lossyScale();
  DrawItem d;
  d.kind = drawMode == DrawMode::Sliced && sprite->border().Any() ? DrawItem::Kind::Sliced : DrawItem::Kind::Sprite;
  d.texture = sprite->texture().get();
  d.src = sprite->rect();
  Vec2 sz = drawMode == DrawMode::Simple ? sprite->worldSize() : size;
  d.size = {std::fabs(sz.x * scale.x) * ppu, std::fabs(sz.y * scale.y) * ppu};
  d.pos = ctx.camera.WorldToScreenPoint(transform().position());
  // The item's pivot counts y from the top, the sprite's from the bottom; rotation changes sign
  // for the same reason.
  d.pivot = {sprite->pivot().x, 1.0f - sprite->pivot().y};
  d.rotation = -transform().rotation();
  // A flip and a negative scale cancel out. The size above is absolute, so only these flags carry
  // mirroring.
  d.flipX = flipX != (scale.x < 0);
  d.flipY = flipY != (scale.y < 0);
  d.color = color;
  d.border = sprite->border();
  d.borderScale = ppu / sprite->pixelsPerUnit() * std::fabs(scale.x);
  d.sortKey = DrawList::Key(SortingLayers::IdOf(sortingLayerName), sortingOrder);
  ctx.list.Add(std::move(d));
}

}  // namespace eng
