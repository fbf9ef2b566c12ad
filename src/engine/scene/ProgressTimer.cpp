#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Keeps the part of a convex polygon where keep(p) >= 0 (keep is linear).
template <class F>
std::vector<Vec2> clip(const std::vector<Vec2>& poly, F keep) {
  std::vector<Vec2> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    float ka = keep(a), kb = keep(b);
    if (ka >= 0) out.push_back(a);
    if ((ka >= 0) != (kb >= 0)) {
      float t = ka / (ka - kb);
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

std::vector<Vec2> corners(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The direction at `degrees` clockwise from twelve o'clock.
Vec2 direction(double degrees) {
  double r = degrees * std::numbers::pi / 180.0;
  return {static_cast<float>(std::sin(r)), static_cast<float>(std::cos(r))};
}

std::uint8_t scaled(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

}  // namespace

ProgressTimer::ProgressTimer(Ref<Sprite> s) {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setSprite(std::move(s));
}

void ProgressTimer::setSprite(Ref<Sprite> s) {
  sprite = std::move(s);
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) { percentage = std::isnan(p) ? 0 : std::clamp(p, 0.f, 100.f); }

void ProgressTimer::setMidpoint(Vec2 m) {
  midpoint = Vec2(std::clamp(std::isnan(m.x) ? 0.f : m.x, 0.f, 1.f), std::clamp(std::isnan(m.y) ? 0.f : m.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
  changeRate = Vec2(std::clamp(std::isnan(r.x) ? 0.f : r.x, 0.f, 1.f), std::clamp(std::isnan(r.y) ? 0.f : r.y, 0.f, 1.f));
}

std::vector<std::vector<Vec2>> ProgressTimer::shownPolygons() const {
  std::vector<std::vector<Vec2>> out;
  Size size = getContentSize();
  float w = size.width, h = size.height;
  if (w <= 0 || h <= 0 || percentage <= 0) return out;
  float alpha = percentage / 100.f;

  if (type == Type::Bar) {
    float ex = (1 - changeRate.x) + changeRate.x * alpha;
    float ey = (1 - changeRate.y) + changeRate.y * alpha;
    float x0 = midpoint.x * (1 - ex) * w, y0 = midpoint.y * (1 - ey) * h;
    out.push_back(corners(x0, y0, x0 + ex * w, y0 + ey * h));
    return out;
  }

  // Radial: each quadrant about the midpoint covers 90 degrees of the sweep; the one the sweep ends
  // in is cut by the ray at its end. With reverse direction the same is done mirrored left to right.
  Vec2 m(midpoint.x * w, midpoint.y * h);
  double sweep = 360.0 * alpha;
  struct Quadrant {
    double from;
    float x0, y0, x1, y1;
  };
  const Quadrant quadrants[] = {
      {0, m.x, m.y, w, h}, {90, m.x, 0, w, m.y}, {180, 0, 0, m.x, m.y}, {270, 0, m.y, m.x, h}};
  for (const Quadrant& q : quadrants) {
    if (sweep <= q.from) break;
    float x0 = q.x0, x1 = q.x1;
    if (reverse) {  // mirror the quadrant to the other side of the midpoint
      x0 = 2 * m.x - q.x1;
      x1 = 2 * m.x - q.x0;
    }
    if (x1 - x0 <= 0 || q.y1 - q.y0 <= 0) continue;
    std::vector<Vec2> poly = corners(x0, q.y0, x1, q.y1);
    if (sweep < q.from + 90) {
      Vec2 d = direction(sweep);
      if (reverse) d.x = -d.x;
      // Clockwise of the end ray is outside (inside when mirrored).
      poly = clip(poly, [&](Vec2 p) { return reverse ? -cross(d, p - m) : cross(d, p - m); });
      if (poly.size() < 3) continue;
    }
    out.push_back(std::move(poly));
  }
  return out;
}

void ProgressTimer::drawPart(Renderer& renderer, const DrawContext& context, const Rect& part, const Quad& base) const {
  if (part.size.width <= 0 || part.size.height <= 0) return;
  Size size = getContentSize();
  const Rect& tr = sprite->getTextureRect();
  float u0 = part.getMinX() / size.width, u1 = part.getMaxX() / size.width;
  float v0 = 1 - part.getMaxY() / size.height, v1 = 1 - part.getMinY() / size.height;  // from the top
  Quad quad = base;
  quad.transform = context.transform * AffineTransform::translation(part.origin.x, part.origin.y);
  quad.size = part.size;
  if (sprite->isTextureRectRotated()) {
    // The image is stored turned clockwise: its left-to-right runs down the sheet, its top-to-bottom
    // runs from the sheet's right to left.
    quad.source = Rect(tr.origin.x + (1 - v1) * tr.size.width, tr.origin.y + u0 * tr.size.height,
                       (v1 - v0) * tr.size.width, (u1 - u0) * tr.size.height);
  } else {
    quad.source = Rect(tr.origin.x + u0 * tr.size.width, tr.origin.y + v0 * tr.size.height,
                       (u1 - u0) * tr.size.width, (v1 - v0) * tr.size.height);
  }
  renderer.drawQuad(quad);
}

void ProgressTimer::draw(Renderer& renderer, const DrawContext& context) {
  if (!sprite || !sprite->getTexture()) return;
  Quad base;
  base.texture = sprite->getTexture().get();
  base.sourceRotated = sprite->isTextureRectRotated();
  Color3B own = sprite->getColor();
  base.color = Color4B{scaled(context.color.r, own.r), scaled(context.color.g, own.g), scaled(context.color.b, own.b),
                       scaled(context.opacity, sprite->getOpacity())};
  base.blend = sprite->getBlendMode();
  base.grey = sprite->isGrey();

  for (const auto& poly : shownPolygons()) {
    float x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
    for (Vec2 p : poly) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    bool rectangle = poly.size() == 4 && std::all_of(poly.begin(), poly.end(), [&](Vec2 p) {
                       return (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
                     });
    if (rectangle) {
      drawPart(renderer, context, Rect(x0, y0, x1 - x0, y1 - y0), base);
      continue;
    }
    // A cut quadrant: strips across the direction in which its oblique edge changes least, each as
    // wide as the polygon is at the strip's middle (exact for straight edges).
    bool horizontalStrips = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
      if (dx > 0 && dy > 0) horizontalStrips = dy >= dx;
    }
    float extent = horizontalStrips ? y1 - y0 : x1 - x0;
    int strips = std::clamp(static_cast<int>(std::ceil(extent / 2)), 1, 48);
    for (int s = 0; s < strips; ++s) {
      float lo = (horizontalStrips ? y0 : x0) + extent * s / strips;
      float hi = (horizontalStrips ? y0 : x0) + extent * (s + 1) / strips;
      float mid = (lo + hi) / 2;
      float a = INFINITY, b = -INFINITY;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        float pm = horizontalStrips ? p.y : p.x, qm = horizontalStrips ? q.y : q.x;
        if ((pm - mid) * (qm - mid) > 0 || pm == qm) continue;
        float t = (mid - pm) / (qm - pm);
        float across = horizontalStrips ? p.x + (q.x - p.x) * t : p.y + (q.y - p.y) * t;
        a = std::min(a, across);
        b = std::max(b, across);
      }
      if (!(b > a)) continue;
      Rect part = horizontalStrips ? Rect(a, lo, b - a, hi - lo) : Rect(lo, a, hi - lo, b - a);
      drawPart(renderer, context, part, base);
    }
  }
}

}  // namespace engine
