#pragma once
// The frame as a list of things to draw, in reference pixels (1080 x 1920, y down). The engine
// builds it; a backend draws it in order, scaled into its letterboxed window.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace eng {

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Middle, Bottom };

struct DrawItem {
  enum class Kind : uint8_t { Sprite, Sliced, Text, Solid };
  Kind kind = Kind::Sprite;
  const Texture* texture = nullptr;
  Rect src;              // texels, top-left origin
  Vec2 pos;              // screen position of the pivot
  Vec2 size;             // screen size of the whole quad
  Vec2 pivot{0.5f, 0.5f};  // in 0..1 of size, from the top-left
  float rotation = 0;    // degrees, clockwise on screen
  bool flipX = false, flipY = false;
  Color color;
  // Sprites and sliced sprites: light added on top, the item's own texture drawn once more
  // additively at this strength (0 none). A hovered button brightens this way; a colour tint
  // can only darken.
  float glow = 0;
  SpriteBorder border;   // sliced: texels
  float borderScale = 1; // sliced: screen pixels per border texel
  // text
  std::string text;
  float fontSize = 32;
  bool bold = false;
  bool wrap = false;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  Rect rect;             // text and solid: the box, unrotated
  // clipping (scroll views)
  bool clipped = false;
  Rect clip;
  // ordering
  int64_t sortKey = 0;
  uint64_t seq = 0;
};

class DrawList {
 public:
  void Clear() { items_.clear(); seq_ = 0; }
  DrawItem& Add(DrawItem item) {
    item.seq = seq_++;
    items_.push_back(std::move(item));
    return items_.back();
  }
  void Sort();  // by sort key, then by order of addition
  const std::vector<DrawItem>& items() const { return items_; }
  Color clearColor{0.05f, 0.06f, 0.12f, 1};
  static int64_t Key(int layer, int order) { return (static_cast<int64_t>(layer) << 32) + order; }

 private:
  struct Order {
    int64_t key;
    uint64_t seq;
    size_t index;
  };
  std::vector<DrawItem> items_;
  std::vector<DrawItem> sorted_;  // reused from frame to frame
  std::vector<Order> order_;
  uint64_t seq_ = 0;
};

// Sorting layers by name, in drawing order.
class SortingLayers {
 public:
  static int IdOf(const std::string& name);  // unknown names draw with "Default"
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& Names();
  static constexpr int kUiLayerBase = 1000;  // canvases draw above every world layer
};

}  // namespace eng
