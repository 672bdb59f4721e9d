/*
 * Turns images and text into items on the context's draw list, each carrying the context's clip
 * and sort key. An image adds one item at most; a text adds one for each non-empty line and one
 * for the caret. Text goes through LayOut, which keeps its last result, so frames in which nothing
 * changed skip the wrapping and shrinking.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/TextMetrics.h"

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
  d.glow = glow;
  d.src = sprite->rect();
  d.pivot = {0, 0};
  d.pos = {r.x, r.y};
  d.size = {r.w, r.h};
  if (sprite->border().Any()) {
    d.kind = DrawItem::Kind::Sliced;
    d.border = sprite->border();
    // One factor serves both axes, the smaller of the two scales, and the absolute values keep a
    // mirrored element from getting a negative border.
    d.borderScale = borderScale * std::min(std::fabs(ctx.scale.x), std::fabs(ctx.scale.y));
  } else {
    d.kind = DrawItem::Kind::Sprite;
    if (preserveAspect && d.src.w > 0 && d.src.h > 0) {
      // The smaller ratio lets the sprite fit both ways: a 50x50 sprite in a 200x100 rect gets k =
      // min(4, 2) = 2, so it is drawn 100x100 and starts 50 to the right of the rect's left edge.
      float k = std::min(r.w / d.src.w, r.h / d.src.h);
      d.size = {d.src.w * k, d.src.h * k};
      d.pos = {r.x + (r.w - d.size.x) * 0.5f, r.y + (r.h - d.size.y) * 0.5f};
    }
  }
  ctx.list.Add(std::move(d));
}

float UIText::EstimateWidth(const std::string& s, float size) { return CurrentTextMeasurer().Width(s, size, false); }

const TextLayout& UIText::LayOut(const Rect& box) {
  LayoutKey key{text, fontSize, minFontScale, box.w, box.h, bold, wrap, alignment, verticalAlignment};
  // Whatever feeds the TextFit or the box size must be in the key too, or a change to it would
  // keep showing the old lines. The box's position is left out because lines are laid out from 0,
  // 0 and Draw adds the offset.
  if (!laidOut_ || !(key == layoutKey_)) {
    TextFit fit;
    fit.fontSize = fontSize;
    fit.bold = bold;
    fit.wrap = wrap;
    fit.align = alignment;
    fit.valign = verticalAlignment;
    fit.minFontScale = minFontScale;
    layout_ = LayOutText(text, {0, 0, box.w, box.h}, fit);
    layoutKey_ = std::move(key);
    laidOut_ = true;
  }
  return layout_;
}

void UIText::Draw(UIDrawContext& ctx) {
  Color c = EffectiveColor(ctx.alpha);
  const Rect& r = ctx.screen;
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  const float sx = std::fabs(ctx.scale.x), sy = std::fabs(ctx.scale.y);
  // Also keeps the divisions by sx and sy below away from zero.
  if (fontSize * sy < 1 || sx <= 0) return;
  // Laid out at the rect's own size, so that a panel scaling in keeps its lines; then drawn
  // at the scale, one line each.
  const TextLayout& layout = LayOut({0, 0, r.w / sx, r.h / sy});
  const float size = layout.fontSize * sy;
  if (!text.empty() && size >= 1) {
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      if (layout.lines[i].empty()) continue;
      const Rect& line = layout.lineRects[i];
      DrawItem d;
      d.kind = DrawItem::Kind::Text;
      d.color = c;
      d.text = layout.lines[i];
      d.fontSize = size;
      d.bold = bold;
      d.wrap = false;
      d.align = alignment;
      d.valign = TextVAlign::Middle;
      // Spans the full width of the rect and leaves the horizontal placing to the item's
      // alignment; only y and height come from the layout, scaled back to the screen.
      d.rect = {r.x, r.y + line.y * sy, r.w, line.h * sy};
      ApplyClip(d, ctx);
      ctx.list.Add(std::move(d));
    }
  }
  // The caret follows the end of the last line (an empty text is one empty line, placed as
  // the alignment puts it).
  if (showCaret && !layout.lineRects.empty()) {
    const Rect& last = layout.lineRects.back();
    DrawItem d;
    d.kind = DrawItem::Kind::Solid;
    d.color = c;
    d.rect = {r.x + (last.x + last.w) * sx + 2, r.y + last.y * sy, std::max(2.0f, size * 0.08f), last.h * sy};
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
    // "é" is the bytes C3 A9: A9 is a continuation byte, so the loop goes on, and C3 ends it.
    if ((ch & 0xC0) != 0x80) break;  // reached the lead byte
  }
}

}  // namespace eng
