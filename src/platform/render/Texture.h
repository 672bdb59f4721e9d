#pragma once
// Textures and sprites. A texture keeps its pixels on the CPU side (exact 8-bit RGBA, row 0 at
// the top); a backend uploads it when it first draws it or when its version changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/image/Image.h"

namespace eng {

class Texture {
 public:
  explicit Texture(Image img, std::string name = {});
  static std::shared_ptr<Texture> Create(Image img, std::string name = {}) {
    return std::make_shared<Texture>(std::move(img), std::move(name));
  }
  // A texture whose size is known and whose pixels are decoded when first needed (drawn or
  // read): a scene may hold sprites of panels it never opens. `decode` must give an image of
  // exactly width x height, and give the same one each time it is called.
  static std::shared_ptr<Texture> Deferred(int width, int height, std::function<Image()> decode, std::string name);
  uint64_t id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const Image& image() const {
    if (decode_) Decode();
    return image_;
  }
  bool decoded() const { return !decode_; }
  // A deferred texture's pixels decoded elsewhere (in parts, over several frames) become its
  // decode's result; false, and nothing taken, when it is not waiting or the size differs.
  bool TakeDecoded(Image img) const;
  // A deferred texture can let its decoded pixels go once a renderer holds its own copy; they
  // are decoded again if anything needs them. False (and nothing let go) for other textures.
  bool ReleasePixels();
  // Per-pixel access with x to the right and y down from the top row.
  Color32 GetPixel(int x, int y) const { return image().GetPixel(x, y); }
  void SetPixel(int x, int y, Color32 c) {
    image();
    image_.SetPixel(x, y, c);
  }
  void Apply() { ++version_; }  // pixels changed: the backend uploads them again
  uint32_t version() const { return version_; }
  const std::string& name() const { return name_; }
  bool smooth = true;  // linear filtering; pixel-art and level images use nearest

 private:
  void Decode() const;
  uint64_t id_;
  uint32_t version_ = 1;
  mutable Image image_;
  mutable std::function<Image()> decode_;
  std::function<Image()> source_;  // how a deferred texture decodes, kept to do it again
  int width_ = 0, height_ = 0;
  std::string name_;
};

// Nine-slice borders in texels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite {
 public:
  // rect in texels with a top-left origin; pivot in 0..1 of the rect, (0, 0) the bottom-left.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> tex, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                        SpriteBorder border = {}, std::string name = {});
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex, float pixelsPerUnit,
                                             Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return ppu_; }
  SpriteBorder border() const { return border_; }
  Vec2 worldSize() const { return {rect_.w / ppu_, rect_.h / ppu_}; }
  const std::string& name() const { return name_; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float ppu_ = 100;
  SpriteBorder border_;
  std::string name_;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
