#pragma once
// An 8-bit RGBA picture in memory, exactly as stored in a PNG file: straight (not
// premultiplied) alpha, no gamma, row 0 at the top.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Color32&, const Color32&) = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height);  // every pixel (0,0,0,0); a negative size gives an empty image
  // For a caller that writes every pixel at once (a copy being made): the pixels start as
  // whatever the memory held, without a pass that clears them first.
  static Image ToBeFilled(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Out-of-range reads give (0,0,0,0) and out-of-range writes are ignored, so level
  // code can probe around the edges without checks of its own.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  void Fill(Color32 c);

  // Tightly packed RGBA rows, 4 bytes a pixel, top row first.
  const uint8_t* data() const { return pixels_.data(); }
  uint8_t* data() { return pixels_.data(); }
  size_t byteSize() const { return pixels_.size(); }

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  size_t Offset(int x, int y) const { return (static_cast<size_t>(y) * static_cast<size_t>(width_) + x) * 4; }

  int width_ = 0;
  int height_ = 0;
  // Bytes left as they are when made (Image(w, h) clears them itself).
  template <class T>
  struct Unset : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Unset<U>;
    };
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
      ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
  };
  std::vector<uint8_t, Unset<uint8_t>> pixels_;
};

}  // namespace eng
