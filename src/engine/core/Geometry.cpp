/*
 * Computes rectangle unions and intersections and composes, applies and inverts affine transforms,
 * all on plain values without shared state.
 */
#include "engine/core/Geometry.h"

#include <cmath>

namespace engine {

Rect Rect::unionWith(const Rect& o) const {
  float minX = std::min(getMinX(), o.getMinX());
  float minY = std::min(getMinY(), o.getMinY());
  float maxX = std::max(getMaxX(), o.getMaxX());
  float maxY = std::max(getMaxY(), o.getMaxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& o) const {
  float minX = std::max(getMinX(), o.getMinX());
  float minY = std::max(getMinY(), o.getMinY());
  float maxX = std::min(getMaxX(), o.getMaxX());
  float maxY = std::min(getMaxY(), o.getMaxY());
  // Rectangles that only share an edge count as not meeting: spans 0..2 and 2..4 give zero size.
  if (maxX <= minX || maxY <= minY) return {minX, minY, 0, 0};
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
  // All four corners are needed because rotation can make any of them the extreme: a quarter turn
  // (x' = -y, y' = x) takes origin (0,0), size 2x1 to origin (-1,0), size 1x2.
  Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
               apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  // Avoids dividing by a vanishing determinant, as when a scale is 0.
  if (std::fabs(det) < 1e-12f) return identity();
  float inv = 1.0f / det;
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
