// One finger (or the mouse) as the touch listeners see it.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

struct Touch {
  int id = 0;
  Vec2 location;          // design (world) coordinates now
  Vec2 previousLocation;  // at the previous report of this touch
  Vec2 startLocation;     // where it began
  Vec2 viewLocation;      // window pixels, origin top left, as the platform reported it
  // For a listener attached to a node: whether `location` lies inside the node's content rectangle.
  // An ended touch that is outside should be treated as cancelled (the finger slid off the widget).
  // Always true for listeners without a node.
  bool inside = true;
};

}  // namespace engine
