// Plain geometry and colour values shared by the scene graph, input and drawing. Coordinates are in
// design units with the origin at the bottom left and y growing upwards.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Size {
  float width = 0;
  float height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  friend constexpr bool operator==(Size a, Size b) { return a.width == b.width && a.height == b.height; }
};

struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  constexpr Vec2 center() const { return {getMidX(), getMidY()}; }
  // Edges count as inside, so a touch exactly on a border hits.
  constexpr bool containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  Rect unionWith(const Rect& o) const;
  Rect intersection(const Rect& o) const;  // empty (zero size) when they do not meet
  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.origin == b.origin && a.size == b.size;
  }
};

struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;
  friend constexpr bool operator==(Color3B a, Color3B b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend constexpr bool operator==(Color4B x, Color4B y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The box that holds the transformed rectangle.
  Rect apply(const Rect& r) const;
  // this after other: (this * other)(p) = this(other(p)).
  AffineTransform operator*(const AffineTransform& other) const;
  AffineTransform inverse() const;  // a transform that cannot be inverted gives the identity
};

}  // namespace engine
