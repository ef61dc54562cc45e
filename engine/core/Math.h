// Small value types shared by the platform layer: vectors, rectangles, colours and 2D transforms.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Rect {
  float x = 0;  // left
  float y = 0;  // top
  float w = 0;
  float h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Centre() const { return {x + w / 2, y + h / 2}; }
  Rect Intersect(const Rect& o) const {
    float l = std::fmax(x, o.x), t = std::fmax(y, o.y);
    float r = std::fmin(x + w, o.x + o.w), b = std::fmin(y + h, o.y + o.h);
    return {l, t, std::fmax(0.f, r - l), std::fmax(0.f, b - t)};
  }
};

struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static constexpr Color Hex(uint32_t rgb, uint8_t alpha = 255) {
    return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
  }
  Color WithAlpha(float f) const {
    return {r, g, b, uint8_t(std::lround(a * std::fmax(0.f, std::fmin(1.f, f))))};
  }
  bool operator==(const Color&) const = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Compose(Vec2 pos, float rotationDeg, Vec2 scale) {
    // Most objects are not turned: no sine and cosine for them (a board sets thousands).
    if (rotationDeg == 0) return {scale.x, 0, 0, scale.y, pos.x, pos.y};
    float r = rotationDeg * 3.14159265f / 180.f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The point that Apply takes to p; none when the map squashes the plane flat.
  std::optional<Vec2> Unapply(Vec2 p) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    Vec2 q{p.x - tx, p.y - ty};
    return Vec2{(d * q.x - c * q.y) / det, (-b * q.x + a * q.y) / det};
  }
  Vec2 Origin() const { return {tx, ty}; }
  Vec2 Scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
  float RotationDeg() const { return std::atan2(b, a) * 180.f / 3.14159265f; }
};

}  // namespace engine
