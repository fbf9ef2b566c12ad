// Shows part of a sprite as a progress display: a radial sweep (a cooldown over a skill button) or
// a bar (an image that fills from one side).
//
// Radial: the part shown is swept from twelve o'clock about the midpoint, clockwise (counter-clockwise
// with reverse direction), through percentage × 3.6 degrees.
// Bar: along each axis the shown extent is (1 - changeRate) + changeRate × percentage / 100 of the
// image, placed so that it grows out of the midpoint: midpoint (0, 0) with change rate (0, 1) fills
// from the bottom to the top, (1, 0) with (1, 0) from the right to the left, (0.5, 0.5) with (1, 1)
// from the centre outwards.
//
// The sprite is not a child: the timer draws its image (colour, opacity, grey and blend of the
// sprite, multiplied by the timer's own displayed colour and opacity) and takes its content size.
// Everything is drawn as quads; the oblique edge of a sweep is drawn in thin strips.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  explicit ProgressTimer(Ref<Sprite> sprite = nullptr);
  static Ref<ProgressTimer> create(Ref<Sprite> sprite) { return make<ProgressTimer>(std::move(sprite)); }

  void setSprite(Ref<Sprite> sprite);
  Sprite* getSprite() const { return sprite.get(); }
  void setType(Type t) { type = t; }
  Type getType() const { return type; }
  // From 0 to 100; other values are brought into that range, a value that is not a number gives 0.
  void setPercentage(float percent);
  float getPercentage() const { return percentage; }
  void setReverseDirection(bool on) { reverse = on; }
  bool isReverseDirection() const { return reverse; }
  // As fractions of the content size (0 to 1).
  void setMidpoint(Vec2 m);
  Vec2 getMidpoint() const { return midpoint; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return changeRate; }

  // What is shown now, as convex polygons in the timer's own space (counter-clockwise corners).
  std::vector<std::vector<Vec2>> shownPolygons() const;

  void draw(Renderer& renderer, const DrawContext& context) override;

 private:
  void drawPart(Renderer& renderer, const DrawContext& context, const Rect& part, const Quad& base) const;

  Ref<Sprite> sprite;
  Type type = Type::Radial;
  float percentage = 0;
  bool reverse = false;
  Vec2 midpoint{0.5f, 0.5f};
  Vec2 changeRate{1, 1};
};

}  // namespace engine
