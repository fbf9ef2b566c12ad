// A full-screen grouping node: screens and popups are layers. Placed by its bottom-left corner; it
// scales and turns about its centre.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
 public:
  Layer();
  static Ref<Layer> create() { return make<Layer>(); }
};

}  // namespace engine
