#pragma once
// What changed on screen since the last frame, as a few rectangles of output pixels. A backend
// gives it each frame's sorted draw list with every item's screen bounds; it compares the list
// with the last one (items added, removed, moved, recoloured, re-sorted, retexted, a texture's
// pixels changed) and returns the rectangles to redraw. Redrawing exactly those rectangles, in
// full list order and clipped to them, gives the same pixels as redrawing the whole frame: every
// pixel outside them is covered by the same items in the same order as before.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

namespace eng {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(w) * h; }
  bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  PixelRect Union(const PixelRect& o) const;
  PixelRect Intersect(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

class DamageTracker {
 public:
  // bounds[i] is where items()[i] may touch the output (empty when it draws nothing).
  // Returns the rectangles to redraw, clamped to the output: all of it on the first frame,
  // after Invalidate, or when the output size or the clear colour changed; none when nothing did.
  // A backend that draws whole pixels may pass, for each item, a key of the pixels its
  // geometry lands on: then an item that moved less than a pixel has not changed.
  const std::vector<PixelRect>& Update(const DrawList& list, const std::vector<PixelRect>& bounds, int outputWidth,
                                       int outputHeight, const std::vector<uint64_t>* pixelKeys = nullptr);
  // True, with no damage left to draw, when the list matches the last frame's item for item:
  // a still frame is found without working out where every item lands. When false, Update
  // comes next for the same list (it starts where the lists first differ).
  bool Unchanged(const DrawList& list, int outputWidth, int outputHeight, const std::vector<uint64_t>* pixelKeys);
  void Invalidate() { full_ = true; }
  const std::vector<PixelRect>& damage() const { return damage_; }
  // How far (output pixels) the last frame moved or resized an item, at the most, when that was
  // all it changed: 0 for a still frame, kNotJustMoves when anything appeared, went or changed
  // its look (colour, picture, text) or the whole frame was redrawn. A frame loop can tell a
  // slow drift or a breathing logo from the rest by it.
  int largestStep() const { return largestStep_; }
  static constexpr int kNotJustMoves = -1;

  // At most this many rectangles come out; more are merged, cheapest union first.
  static constexpr size_t kMaxRects = 8;

 private:
  struct Snapshot {
    DrawItem item;
    uint64_t textureId = 0;
    uint32_t textureVersion = 0;
    PixelRect bounds;
    uint64_t pixelKey = 0;
    uint32_t color = 0;  // packed to bytes: what is drawn
  };
  bool Same(const Snapshot& before, const DrawItem& now, size_t index) const;
  bool Maybe(size_t before, size_t now, const std::vector<DrawItem>& items) const;
  bool SameLook(const Snapshot& before, const DrawItem& now, size_t index) const;
  bool SamePlace(const Snapshot& before, const DrawItem& now, size_t index) const;
  void NoteChange(const Snapshot& before, const DrawItem& now, size_t index, const PixelRect& bounds);
  void Add(const PixelRect& r);
  void Merge();
  void OnTiles();
  void JoinCheapest();

  std::vector<Snapshot> prev_;
  std::vector<uint64_t> prevKeys_;  // prev_'s pixel keys, side by side for the look ahead
  std::vector<PixelRect> raw_, damage_;
  std::vector<uint32_t> colors_;  // this frame's items' colours, packed
  std::vector<uint8_t> kept_;     // this frame's items the same as last frame's in their place
  const std::vector<uint64_t>* keys_ = nullptr;
  bool keyedBefore_ = false;
  uint32_t prevClear_ = 0;
  int width_ = 0, height_ = 0;
  int mergeWidth_ = 0, mergeHeight_ = 0;
  std::vector<uint8_t> tiles_;
  std::vector<int> spanFrom_, spanTo_;  // OnTiles: each tile row's marked columns
  std::vector<int64_t> costs_;   // JoinCheapest: what joining each pair adds
  std::vector<uint8_t> joined_;  // JoinCheapest: joined into an earlier one
  std::vector<size_t> partner_;  // JoinCheapest: each one's cheapest later partner
  bool full_ = true;
  int largestStep_ = kNotJustMoves;
  // How many leading items of `inStepList_` Unchanged found the same as last frame's.
  const DrawList* inStepList_ = nullptr;
  size_t inStep_ = 0;
};

}  // namespace eng
