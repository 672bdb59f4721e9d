#pragma once
// The orthographic camera. It shows 2 x orthographicSize world units from bottom to top of
// the reference surface (1920 pixels high, 1080 wide or a scene's wider one, letterboxed in any window).
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"

namespace eng {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.05f, 0.06f, 0.12f, 1};

  // The camera tagged "MainCamera", else the first active one; none when there is none.
  static Camera* main();
  float PixelsPerUnit() const { return kReferenceHeight / (2.0f * orthographicSize); }
  // Screen points are reference pixels with y down from the top.
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  float WorldWidth() const;
  float WorldHeight() const { return 2.0f * orthographicSize; }
};

struct Bounds {
  Vec2 center;
  Vec2 size;
  Vec2 min() const { return center - size * 0.5f; }
  Vec2 max() const { return center + size * 0.5f; }
};

struct RenderContext {
  DrawList& list;
  const Camera& camera;
};

class SpriteRenderer : public Component {
 public:
  enum class DrawMode { Simple, Sliced, Tiled };
  SpriteRenderer() { wantsRender_ = true; }
  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  DrawMode drawMode = DrawMode::Simple;
  Vec2 size{1, 1};  // world size for Sliced and Tiled

  Bounds bounds() const;  // world axis-aligned bounds; empty without a sprite
  void Render(RenderContext& ctx) override;
};

}  // namespace eng
