#pragma once
// Things the UI draws: images (plain, nine-sliced) and text. Graphics with raycastTarget set
// are what the pointer hits; an invisible (alpha 0) graphic still catches the pointer, which
// is how full-screen blockers are made; turn raycastTarget off or use a CanvasGroup to let it
// through.
#include <string>

#include "platform/anim/Animatable.h"
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIRect.h"

namespace eng {

// What the tree walk hands a graphic when it draws.
struct UIDrawContext {
  DrawList& list;
  Rect screen;      // the element's rect on screen
  Vec2 scale{1, 1}; // accumulated local scale (fonts and borders follow it)
  float alpha = 1;  // canvas groups above
  bool clipped = false;
  Rect clip;
  int64_t sortKey = 0;
};

class UIGraphic : public UIComponent, public IAnimatableColor {
 public:
  UIKind uiKind() const override { return UIKind::Graphic; }
  Color color = Color::White();
  bool raycastTarget = true;
  // Multiplied into color when drawing; buttons use it for their pressed and disabled looks so
  // that the colour the game sets stays its own.
  Color tint = Color::White();
  // Light added on top of an image (a hovered button); see DrawItem::glow.
  float glow = 0;

  Color EffectiveColor(float groupAlpha) const {
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
  }
  virtual void Draw(UIDrawContext& ctx) = 0;
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(Color c) override { color = c; }
};

class UIImage : public UIGraphic {
 public:
  SpritePtr sprite;  // none: a plain rectangle of the colour
  bool preserveAspect = false;  // fit the sprite inside the rect, centred, keeping its shape
  // Screen pixels per border texel when nine-sliced (sprites with a border are always sliced).
  float borderScale = 1;
  void Draw(UIDrawContext& ctx) override;
};

// Text always fits its rect: it wraps (at spaces and after the '/' of a path), shrinks down to
// minFontScale of its size, and only then gives up its middle to "…" (TextLayout.h).
class UIText : public UIGraphic {
 public:
  UIText() { raycastTarget = false; }
  std::string text;
  float fontSize = 40;
  bool bold = false;
  TextAlign alignment = TextAlign::Left;
  TextVAlign verticalAlignment = TextVAlign::Top;
  bool wrap = true;
  float minFontScale = 0.5f;
  // An input field shows its caret through its text: at the end of the text while set.
  bool showCaret = false;
  void Draw(UIDrawContext& ctx) override;
  // The text laid out in a box of the rect's unscaled size (kept while nothing changes).
  const TextLayout& LayOut(const Rect& box);
  // The width of a line at this size, as the backend's font measures it.
  static float EstimateWidth(const std::string& s, float fontSize);

 private:
  struct LayoutKey {
    std::string text;
    float fontSize, minFontScale, w, h;
    bool bold, wrap;
    TextAlign align;
    TextVAlign valign;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey layoutKey_{};
  TextLayout layout_;
  bool laidOut_ = false;
};

// Counts UTF-8 code points, so limits and carets treat "é" as one character.
size_t Utf8Length(const std::string& s);
void Utf8PopBack(std::string& s);

}  // namespace eng
