#include "platform/render/DamageTracker.h"

#include <algorithm>
#include <cstdlib>

namespace eng {
namespace {

// Nearby changes cost less as one rectangle than as two: each rectangle redraws every item
// that crosses it, the background above all.
constexpr int kNear = 16;
constexpr int64_t kFoldSlack = 4 * kNear * kNear;  // pixels a fold may add beyond both rectangles
constexpr size_t kManyRaw = 96;  // past this, one bounding box is cheaper than sorting them out
// Items inserted or removed in a row that still resynchronise: a guide of dots appears or goes
// as one block of a few dozen items.
constexpr int kLookAhead = 64;
constexpr size_t kManyRects = 32;  // after folding: past this, tiles sort them out faster
constexpr int kTile = 16;

uint32_t Packed(const Color& c) {
  return static_cast<uint32_t>(c.R8()) << 24 | static_cast<uint32_t>(c.G8()) << 16 |
         static_cast<uint32_t>(c.B8()) << 8 | c.A8();
}

}  // namespace

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (Empty()) return o;
  if (o.Empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool DamageTracker::SameLook(const Snapshot& s, const DrawItem& b, size_t index) const {
  const DrawItem& a = s.item;
  if (a.kind != b.kind || s.color != colors_[index] || a.texture != b.texture) return false;
  if (b.texture && (s.textureId != b.texture->id() || s.textureVersion != b.texture->version())) return false;
  if (!(a.src == b.src) || a.flipX != b.flipX || a.flipY != b.flipY || a.glow != b.glow || a.clipped != b.clipped ||
      (a.clipped && !(a.clip == b.clip)))
    return false;
  if (a.kind == DrawItem::Kind::Text &&
      (a.bold != b.bold || a.wrap != b.wrap || a.align != b.align || a.valign != b.valign || a.text != b.text))
    return false;
  return true;
}

// Where it lands: the pixels, when the backend said, or else the exact geometry.
bool DamageTracker::SamePlace(const Snapshot& s, const DrawItem& b, size_t index) const {
  const DrawItem& a = s.item;
  if (keys_) return s.pixelKey == (*keys_)[index];
  if (!(a.pos == b.pos) || !(a.size == b.size) || !(a.pivot == b.pivot) || a.rotation != b.rotation) return false;
  switch (a.kind) {
    case DrawItem::Kind::Sprite: return true;
    case DrawItem::Kind::Sliced:
      return a.border.left == b.border.left && a.border.right == b.border.right && a.border.top == b.border.top &&
             a.border.bottom == b.border.bottom && a.borderScale == b.borderScale;
    case DrawItem::Kind::Solid: return a.rect == b.rect;
    case DrawItem::Kind::Text: return a.rect == b.rect && a.fontSize == b.fontSize;
  }
  return false;
}

// Whether last frame's item `before` can be this frame's `now` at all.
bool DamageTracker::Maybe(size_t before, size_t now, const std::vector<DrawItem>& items) const {
  if (keys_) return prevKeys_[before] == (*keys_)[now];
  return prev_[before].item.texture == items[now].texture && prev_[before].item.kind == items[now].kind;
}

bool DamageTracker::Same(const Snapshot& s, const DrawItem& b, size_t index) const {
  // Where it lands first: with pixel keys that is one comparison, and what moved (a shot, the
  // falling bubbles, each of a dozen alike) differs there.
  return SamePlace(s, b, index) && SameLook(s, b, index);
}

bool DamageTracker::Unchanged(const DrawList& list, int w, int h, const std::vector<uint64_t>* pixelKeys) {
  const auto& items = list.items();
  inStepList_ = nullptr;
  if (full_ || w != width_ || h != height_ || Packed(list.clearColor) != prevClear_ || items.size() != prev_.size() ||
      (pixelKeys != nullptr) != keyedBefore_ || (pixelKeys && pixelKeys->size() != items.size()))
    return false;
  keys_ = pixelKeys;
  colors_.resize(items.size());
  bool same = true;
  size_t k = 0;
  for (; k < items.size() && same; ++k) {
    colors_[k] = Packed(items[k].color);
    same = Same(prev_[k], items[k], k);
  }
  keys_ = nullptr;
  // The items before the first that differs need no second look in the Update that follows.
  inStep_ = same ? 0 : k - 1;
  inStepList_ = same ? nullptr : &list;
  if (same) {
    damage_.clear();
    largestStep_ = 0;
  }
  return same;
}

// An item changed in place: by how much, when only where it lands did.
void DamageTracker::NoteChange(const Snapshot& s, const DrawItem& b, size_t index, const PixelRect& bounds) {
  if (largestStep_ == kNotJustMoves) return;
  if (!SameLook(s, b, index) || s.bounds.Empty() || bounds.Empty()) {
    largestStep_ = kNotJustMoves;
    return;
  }
  const PixelRect& o = s.bounds;
  largestStep_ = std::max({largestStep_, std::abs(o.x - bounds.x), std::abs(o.y - bounds.y),
                           std::abs(o.x + o.w - bounds.x - bounds.w), std::abs(o.y + o.h - bounds.y - bounds.h)});
}

void DamageTracker::Add(const PixelRect& r) {
  if (!r.Empty()) raw_.push_back(r);
}

const std::vector<PixelRect>& DamageTracker::Update(const DrawList& list, const std::vector<PixelRect>& bounds, int w,
                                                    int h, const std::vector<uint64_t>* pixelKeys) {
  const auto& items = list.items();
  // Keys only compare with keys: a frame without them after one with them starts over.
  if ((pixelKeys != nullptr) != keyedBefore_) full_ = true;
  keys_ = pixelKeys;
  raw_.clear();
  damage_.clear();
  kept_.assign(items.size(), 0);
  colors_.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) colors_[k] = Packed(items[k].color);
  const PixelRect screen{0, 0, w, h};
  const uint32_t clear = Packed(list.clearColor);
  largestStep_ = 0;
  if (full_ || w != width_ || h != height_ || clear != prevClear_) {
    full_ = false;
    raw_.push_back(screen);
    largestStep_ = kNotJustMoves;
  } else {
    // Walk both lists in order; what one list has and the other lacks is damage. Matched
    // items keep their relative order, so untouched pixels see the same items in the same order.
    const size_t n0 = prev_.size(), n1 = items.size();
    size_t i = 0, j = 0;
    // Unchanged just compared this very list (same keys, same length) up to its first change.
    if (inStepList_ == &list && n0 == n1) i = j = std::min(inStep_, n0);
    std::fill(kept_.begin(), kept_.begin() + static_cast<long>(std::min(j, kept_.size())), 1);
    while (i < n0 && j < n1) {
      if (Same(prev_[i], items[j], j)) {
        if (i == j) kept_[j] = 1;
        ++i, ++j;
        continue;
      }
      // Changed in place with the next ones in step again (a shot flying, a launcher turning):
      // nothing was added or removed here, no need to look further for where they resume.
      const bool lastOfBoth = i + 1 == n0 && j + 1 == n1;
      if (lastOfBoth || (i + 1 < n0 && j + 1 < n1 && Same(prev_[i + 1], items[j + 1], j + 1))) {
        NoteChange(prev_[i], items[j], j, bounds[j]);
        Add(prev_[i++].bounds);
        Add(bounds[j++]);
        continue;
      }
      bool synced = false;
      for (int k = 1; k <= kLookAhead && !synced; ++k) {
        // Cheap checks first: a match needs at least the same pixel key (kept side by side, a
        // glance each), or else the same texture and kind.
        if (i + k < n0 && Maybe(i + k, j, items) && Same(prev_[i + k], items[j], j)) {
          for (int m = 0; m < k; ++m) Add(prev_[i + m].bounds);
          largestStep_ = kNotJustMoves;
          i += k;
          synced = true;
        } else if (j + k < n1 && Maybe(i, j + k, items) && Same(prev_[i], items[j + k], j + k)) {
          for (int m = 0; m < k; ++m) Add(bounds[j + m]);
          largestStep_ = kNotJustMoves;
          j += k;
          synced = true;
        }
      }
      if (!synced) {  // changed in place
        NoteChange(prev_[i], items[j], j, bounds[j]);
        Add(prev_[i++].bounds);
        Add(bounds[j++]);
      }
    }
    if (i < n0 || j < n1) largestStep_ = kNotJustMoves;
    for (; i < n0; ++i) Add(prev_[i].bounds);
    for (; j < n1; ++j) Add(bounds[j]);
  }
  mergeWidth_ = w;
  mergeHeight_ = h;
  Merge();
  for (auto& r : damage_) r = r.Intersect(screen);
  std::erase_if(damage_, [](const PixelRect& r) { return r.Empty(); });

  prev_.resize(items.size());
  prevKeys_.resize(items.size());
  for (size_t k = 0; k < items.size(); ++k) {
    Snapshot& s = prev_[k];
    // An item the same as the one in its place last frame keeps that one's copy: everything
    // compared is equal (only where it lands can be a sub-pixel off, and that is in its key).
    if (!kept_[k]) s.item = items[k];
    s.color = colors_[k];
    s.textureId = items[k].texture ? items[k].texture->id() : 0;
    s.textureVersion = items[k].texture ? items[k].texture->version() : 0;
    s.bounds = k < bounds.size() ? bounds[k] : PixelRect{};
    s.pixelKey = pixelKeys ? (*pixelKeys)[k] : 0;
    prevKeys_[k] = s.pixelKey;
  }
  width_ = w;
  height_ = h;
  prevClear_ = clear;
  keys_ = nullptr;  // the caller's vector is only borrowed for this call
  keyedBefore_ = pixelKeys != nullptr;
  inStepList_ = nullptr;
  return damage_;
}

void DamageTracker::Merge() {
  if (raw_.empty()) return;
  if (raw_.size() > kManyRaw) {
    // Many scattered changes (bubbles falling, a burst's sparks): their box may be most of the
    // screen, so cover them with runs of small tiles instead, then join the cheapest.
    OnTiles();
    JoinCheapest();
    return;
  }
  // First fold every rectangle into one it touches or nearly touches, unless their box would
  // mostly cover what neither needs (a chain of dots along a diagonal must not become the
  // box of the whole diagonal).
  for (const PixelRect& r : raw_) {
    PixelRect cur = r;
    bool merged = true;
    while (merged) {
      merged = false;
      for (size_t k = 0; k < damage_.size(); ++k) {
        PixelRect grown{cur.x - kNear, cur.y - kNear, cur.w + 2 * kNear, cur.h + 2 * kNear};
        if (grown.Intersects(damage_[k]) &&
            cur.Union(damage_[k]).Area() <= cur.Area() + damage_[k].Area() + kFoldSlack) {
          cur = cur.Union(damage_[k]);
          damage_.erase(damage_.begin() + static_cast<long>(k));
          merged = true;
          break;
        }
      }
    }
    damage_.push_back(cur);
  }
  if (damage_.size() > kManyRects) {
    raw_ = damage_;
    damage_.clear();
    OnTiles();
  }
  JoinCheapest();
}

// Marks the tiles the raw rectangles touch and returns them as rectangles: runs of tiles along
// each row, a run stacked onto the same run of the row above. Coarser tiles when that still
// leaves too many rectangles to sort out.
void DamageTracker::OnTiles() {
  const PixelRect screen{0, 0, mergeWidth_, mergeHeight_};
  for (int tile = kTile; damage_.empty() || damage_.size() > kManyRects; tile *= 2) {
    damage_.clear();
    const int cols = (mergeWidth_ + tile - 1) / tile, rows = (mergeHeight_ + tile - 1) / tile;
    if (cols <= 0 || rows <= 0) return;
    tiles_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
    // Each tile row's marked span: the rows between changes (most of them) are not scanned.
    spanFrom_.assign(static_cast<size_t>(rows), cols);
    spanTo_.assign(static_cast<size_t>(rows), 0);
    for (const PixelRect& raw : raw_) {
      const PixelRect r = raw.Intersect(screen);
      if (r.Empty()) continue;
      const int tx0 = r.x / tile, tx1 = (r.x + r.w - 1) / tile;
      for (int ty = r.y / tile; ty <= (r.y + r.h - 1) / tile; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) tiles_[static_cast<size_t>(ty) * cols + tx] = 1;
        spanFrom_[static_cast<size_t>(ty)] = std::min(spanFrom_[static_cast<size_t>(ty)], tx0);
        spanTo_[static_cast<size_t>(ty)] = std::max(spanTo_[static_cast<size_t>(ty)], tx1 + 1);
      }
    }
    // open: rectangles (in tiles) that reached the row above, to be stacked onto.
    std::vector<PixelRect> open, next;
    auto close = [&](const PixelRect& t) {
      damage_.push_back(PixelRect{t.x * tile, t.y * tile, t.w * tile, t.h * tile}.Intersect(screen));
    };
    for (int ty = 0; ty < rows; ++ty) {
      next.clear();
      for (int tx = spanFrom_[static_cast<size_t>(ty)]; tx < spanTo_[static_cast<size_t>(ty)];) {
        if (!tiles_[static_cast<size_t>(ty) * cols + tx]) {
          ++tx;
          continue;
        }
        int end = tx;
        while (end < spanTo_[static_cast<size_t>(ty)] && tiles_[static_cast<size_t>(ty) * cols + end]) ++end;
        auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& o) { return o.x == tx && o.w == end - tx; });
        if (above != open.end()) {
          PixelRect grown = *above;
          ++grown.h;
          open.erase(above);
          next.push_back(grown);
        } else {
          next.push_back({tx, ty, end - tx, 1});
        }
        tx = end;
      }
      for (const PixelRect& o : open) close(o);
      open.swap(next);
    }
    for (const PixelRect& o : open) close(o);
    if (tile >= 1 << 12) break;
  }
}

// While there are too many rectangles, join the pair whose union adds the least area (the first
// such pair in order). What each pair would add is worked out once, then only for the rectangle
// a join grew, and each rectangle keeps its cheapest later partner: a burst's sparks leave a few
// dozen rectangles to join.
void DamageTracker::JoinCheapest() {
  const size_t n = damage_.size();
  if (n <= kMaxRects) return;
  auto adds = [this](size_t a, size_t b) {
    return damage_[a].Union(damage_[b]).Area() - damage_[a].Area() - damage_[b].Area();
  };
  costs_.assign(n * n, 0);
  for (size_t a = 0; a < n; ++a)
    for (size_t b = a + 1; b < n; ++b) costs_[a * n + b] = adds(a, b);
  joined_.assign(n, 0);
  partner_.assign(n, n);
  // Row a's cheapest partner after it, the first of equals.
  auto findPartner = [&](size_t a) {
    partner_[a] = n;
    for (size_t b = a + 1; b < n; ++b)
      if (!joined_[b] && (partner_[a] == n || costs_[a * n + b] < costs_[a * n + partner_[a]])) partner_[a] = b;
  };
  for (size_t a = 0; a < n; ++a) findPartner(a);
  for (size_t left = n; left > kMaxRects; --left) {
    size_t ba = n;
    for (size_t a = 0; a < n; ++a)
      if (!joined_[a] && partner_[a] < n && (ba == n || costs_[a * n + partner_[a]] < costs_[ba * n + partner_[ba]]))
        ba = a;
    const size_t bb = partner_[ba];
    damage_[ba] = damage_[ba].Union(damage_[bb]);
    joined_[bb] = 1;
    for (size_t k = 0; k < ba; ++k) {
      if (joined_[k]) continue;
      costs_[k * n + ba] = adds(k, ba);
      const size_t p = partner_[k];
      if (p == ba || p == bb) findPartner(k);  // its partner grew or went: look again
      else if (costs_[k * n + ba] < costs_[k * n + p] || (costs_[k * n + ba] == costs_[k * n + p] && ba < p))
        partner_[k] = ba;
    }
    for (size_t k = ba + 1; k < n; ++k)
      if (!joined_[k]) costs_[ba * n + k] = adds(ba, k);
    findPartner(ba);
    for (size_t k = ba + 1; k < bb; ++k)
      if (!joined_[k] && partner_[k] == bb) findPartner(k);
  }
  size_t kept = 0;
  for (size_t k = 0; k < n; ++k)
    if (!joined_[k]) damage_[kept++] = damage_[k];
  damage_.resize(kept);
}

}  // namespace eng
