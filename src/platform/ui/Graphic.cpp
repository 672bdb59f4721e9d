#include "platform/ui/Graphic.h"

#include <cmath>

namespace eng {

namespace {
void ApplyClip(DrawItem& d, const UIDrawContext& ctx) {
  d.clipped = ctx.clipped;
  d.clip = ctx.clip;
  d.sortKey = ctx.sortKey;
}
}  // namespace

void UIImage::Draw(UIDrawContext& ctx) {
  Color c = EffectiveColor(ctx.alpha);
  const Rect& r = ctx.screen;
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  DrawItem d;
  d.color = c;
  ApplyClip(d, ctx);
  if (!sprite || !sprite->texture()) {
    d.kind = DrawItem::Kind::Solid;
    d.rect = r;
    ctx.list.Add(std::move(d));
    return;
  }
  d.texture = sprite->texture().get();
  d.src = sprite->rect();
  d.pivot = {0, 0};
  d.pos = {r.x, r.y};
  d.size = {r.w, r.h};
  if (sprite->border().Any()) {
    d.kind = DrawItem::Kind::Sliced;
    d.border = sprite->border();
    d.borderScale = borderScale * std::min(std::fabs(ctx.scale.x), std::fabs(ctx.scale.y));
  } else {
    d.kind = DrawItem::Kind::Sprite;
    if (preserveAspect && d.src.w > 0 && d.src.h > 0) {
      float k = std::min(r.w / d.src.w, r.h / d.src.h);
      d.size = {d.src.w * k, d.src.h * k};
      d.pos = {r.x + (r.w - d.size.x) * 0.5f, r.y + (r.h - d.size.y) * 0.5f};
    }
  }
  ctx.list.Add(std::move(d));
}

float UIText::EstimateWidth(const std::string& s, float size) {
  // DejaVu Sans averages a little over half an em per character.
  return static_cast<float>(Utf8Length(s)) * size * 0.56f;
}

void UIText::Draw(UIDrawContext& ctx) {
  Color c = EffectiveColor(ctx.alpha);
  const Rect& r = ctx.screen;
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  float size = fontSize * std::fabs(ctx.scale.y);
  if (size < 1) return;
  if (!text.empty()) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.color = c;
    d.text = text;
    d.fontSize = size;
    d.bold = bold;
    d.wrap = wrap;
    d.align = alignment;
    d.valign = verticalAlignment;
    d.rect = r;
    ApplyClip(d, ctx);
    ctx.list.Add(std::move(d));
  }
  if (showCaret) {
    float w = std::min(EstimateWidth(text, size), r.w);
    float x = alignment == TextAlign::Left ? r.x + w : alignment == TextAlign::Center ? r.Center().x + w * 0.5f : r.x + r.w;
    float lineH = size * 1.17f;
    float y = verticalAlignment == TextVAlign::Top      ? r.y
              : verticalAlignment == TextVAlign::Middle ? r.Center().y - lineH * 0.5f
                                                        : r.y + r.h - lineH;
    DrawItem d;
    d.kind = DrawItem::Kind::Solid;
    d.color = c;
    d.rect = {x + 2, y, std::max(2.0f, size * 0.08f), lineH};
    ApplyClip(d, ctx);
    ctx.list.Add(std::move(d));
  }
}

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

void Utf8PopBack(std::string& s) {
  while (!s.empty()) {
    unsigned char ch = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((ch & 0xC0) != 0x80) break;  // reached the lead byte
  }
}

}  // namespace eng
