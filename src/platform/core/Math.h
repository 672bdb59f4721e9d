/*
 * Float arithmetic on small structs with public fields and no shared state, so values can be
 * copied freely. Angles come in as degrees and are turned into radians just before the
 * trigonometry. Colours stay in floats while they are scaled and blended, and ToByte clamps them
 * on the way to bytes. The Lerp functions do not clamp t, so a caller that must stay between the
 * two ends limits t first, for instance with Clamp01.
 */
#pragma once
// Small value types shared by the whole engine: 2D vectors, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // A length of 1e-9 or less gives the zero vector instead of a division by zero or by almost
    // nothing.
    return l > 1e-9f ? Vec2{x / l, y / l} : Vec2{0, 0};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // Mirror of v about a surface with unit normal n.
  static constexpr Vec2 Reflect(Vec2 v, Vec2 n) { return v - n * (2.0f * Dot(v, n)); }
  // 90 degrees takes (1, 0) to about (0, 1): counter-clockwise where y points up, clockwise where
  // it points down.
  Vec2 Rotated(float degrees) const {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {x * c - y * s, x * s + y * c};
  }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// Colour with float channels in 0..1, straight alpha.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  uint8_t R8() const { return ToByte(r); }
  uint8_t G8() const { return ToByte(g); }
  uint8_t B8() const { return ToByte(b); }
  uint8_t A8() const { return ToByte(a); }
  // Rounds half away from zero like lround (exact: a float plus 0.5 is exact in double); NaN is 0.
  static uint8_t ToByte(float v) {
    // v > 0 is false for NaN, so it becomes 0 here, before the integer cast, which would be
    // undefined for it. For 0.5 the product is 127.5, and adding 0.5 gives 128.
    const float p = (v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f) * 255.0f;
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(p) + 0.5));
  }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y is the top-left corner in screen space
  // All four edges count as inside, so a point on the border shared by two touching rectangles is
  // in both. A negative w or h contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Lands exactly on target without overshooting: from 0 to 1 with maxDelta 0.4 the results are 0.4,
// 0.8 and 1.
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline Vec2 MoveTowards(Vec2 cur, Vec2 target, float maxDelta) {
  Vec2 d = target - cur;
  float len = d.Length();
  // The zero test matters when maxDelta is negative, where a len of 0 would otherwise reach the
  // division below.
  if (len <= maxDelta || len == 0.0f) return target;
  return cur + d / len * maxDelta;
}
}  // namespace mathf

}  // namespace eng
