// Turns a node about its vertical axis, seen edge-on from the front: the horizontal scale follows the
// cosine of the angle, so 0 degrees shows the node as it is, 90 edge-on (invisible) and 180 mirrored.
// A card turned from 0 to 90, given its other face, and turned from 90 to 180 shows that face the
// right way round when the face is drawn flipped, or from 90 back to 0 when it is not.
//
// The node's natural horizontal scale is taken at the start (from its scale and the start angle) or
// given: a turn that starts edge-on cannot tell it otherwise and then uses the vertical scale.
#pragma once

#include <cmath>

#include "engine/scene/Action.h"

namespace engine {

class OrbitY : public ActionInterval {
 public:
  OrbitY(double seconds, float fromDegrees, float toDegrees, float naturalScaleX = NAN)
      : ActionInterval(seconds), from(fromDegrees), to(toDegrees), givenScale(naturalScaleX) {}
  static Ref<OrbitY> create(double seconds, float fromDegrees, float toDegrees, float naturalScaleX = NAN) {
    return make<OrbitY>(seconds, fromDegrees, toDegrees, naturalScaleX);
  }
  void startWithTarget(Node* node) override;
  void update(double t) override;

 private:
  float from, to;
  float givenScale;
  float scale = 1;
};

}  // namespace engine
