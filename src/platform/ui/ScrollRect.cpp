/*
 * Turns scroll requests into a vertical offset of the content. Drags, wheel turns and requests to
 * show a rect become a pixel distance, then a normalised position, and one setter clamps it, moves
 * the content and reports the change. Positions are measured afresh from the layout each time;
 * only the last reported value is kept.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

namespace eng {

GameObject* ScrollRect::viewportObject() const {
  if (UIRect* v = viewport.get()) return v->gameObject();
  return gameObject();
}

bool ScrollRect::Metrics(float& viewTop, float& viewH, float& contentTop, float& contentH, float& scaleY) const {
  UIRect* c = content.get();
  if (!c) return false;
  Rect v = UIScreenRect(viewportObject());
  Rect local;
  UIXform xf;
  ComputeUILayout(c->gameObject(), local, xf);
  Rect cs = xf.Apply(local);
  Transform* parent = c->transform().parent();
  Rect pl;
  UIXform px;
  if (parent) ComputeUILayout(parent->gameObject(), pl, px);
  viewTop = v.y;
  viewH = v.h;
  contentTop = cs.y;
  contentH = cs.h;
  scaleY = px.scale.y;
  // The setter divides by this scale, so a flattened parent counts as unmeasurable.
  return std::fabs(scaleY) > 1e-6f;
}

float ScrollRect::verticalNormalizedPosition() const {
  float vt, vh, ct, ch, sy;
  if (!Metrics(vt, vh, ct, ch, sy)) return 1;
  float range = ch - vh;
  if (range <= 0.5f) return 1;
  // With the viewport top at 100, the content top at 50 and a range of 200, this reads 1 - 50 /
  // 200 = 0.75.
  return 1 - (vt - ct) / range;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  float vt, vh, ct, ch, sy;
  if (!Metrics(vt, vh, ct, ch, sy)) return;
  if (!std::isfinite(value)) return;
  float range = std::max(0.0f, ch - vh);
  float n = range > 0.5f ? mathf::Clamp01(value) : 1.0f;
  float wantTop = vt - (1 - n) * range;
  float delta = wantTop - ct;
  // The distance is in screen pixels and anchoredPosition in the parent's units: at scale 2, 10
  // pixels are 5 units.
  if (std::fabs(delta) > 1e-4f) content->anchoredPosition.y += delta / sy;
  float now = range > 0.5f ? n : 1.0f;
  // The first reading only sets the baseline: listeners hear about moves, not about the start.
  bool first = lastReported_ < 0;
  if (now != lastReported_) {
    lastReported_ = now;
    if (!first) onValueChanged(now);
  }
}

void ScrollRect::ScrollBy(float screenDy) {
  float vt, vh, ct, ch, sy;
  if (!Metrics(vt, vh, ct, ch, sy) || !std::isfinite(screenDy)) return;
  float range = ch - vh;
  if (range <= 0.5f) {
    SetVerticalNormalizedPosition(1);
    return;
  }
  float offset = (vt - ct) - screenDy;  // how far the content's top is above the viewport's
  SetVerticalNormalizedPosition(1 - offset / range);
}

void ScrollRect::ScrollIntoView(const Rect& r, float margin) {
  const Rect v = UIScreenRect(viewportObject());
  // If both edges stick out, the top one wins.
  if (r.y - margin < v.y) {
    ScrollBy(v.y - (r.y - margin));
  } else if (r.y + r.h + margin > v.y + v.h) {
    ScrollBy(v.y + v.h - (r.y + r.h + margin));
  }
}

// The reading itself is not limited: after the content shrinks it may be -0.2, which the setter
// brings back to 0.
void ScrollRect::Clamp() { SetVerticalNormalizedPosition(verticalNormalizedPosition()); }

}  // namespace eng
