// The root of what is on screen. A scene covers the window's visible design area.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
 public:
  Scene();
  static Ref<Scene> create() { return make<Scene>(); }
};

}  // namespace engine
