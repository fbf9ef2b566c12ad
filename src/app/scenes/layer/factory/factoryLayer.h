// The workshop hub, opened on the hall by its workshop building: four crafts, each opening its screen
// on the hub (enhancement, re-roll, stone combining, drug making from OPEN_FOUND on), and the exit.
// The hub sends nothing and reads no message; the screens it opens live on it and go with it.
#pragma once

#include "app/common/Value.h"
#include "app/common/myLayer.h"

namespace engine {
class Node;
}

class factoryLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/factory/factoryScene.csb";
  static constexpr const char* NAME = "factoryLayer";
  static constexpr int TAG_STRONG = 1244;
  static constexpr int TAG_REFRESH = 9245;
  static constexpr int TAG_COMPOSE = 1246;
  static constexpr int TAG_REFINE = 1247;
  // The craft screens by module name.
  static constexpr const char* STRONG_PAGE = "strongLayer";
  static constexpr const char* REFRESH_PAGE = "refreshLayer";
  static constexpr const char* COMPOSE_PAGE = "composeLayer";
  static constexpr const char* REFINE_PAGE = "refineLayer";
  static constexpr const char* REFINE_LOCKED_TIP = "级开放炼制!";

  factoryLayer();
  explicit factoryLayer(const Value&) : factoryLayer() {}

  engine::Node* getLayout() const { return layout; }

 private:
  void openCraft(const char* module);
  engine::Node* layout = nullptr;
};
