// The world map of exploration: the server places the cities on the map panel as text buttons, open
// ones white and closed ones grey. Choosing an open city sends the character there; what follows is
// the fight view's. Opened with the flag (the hall, the quest list) a choice makes the fight view the
// main scene's page, which takes the opener and the map with it; without it the map only closes.
#pragma once

#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"

namespace engine {
class Button;
class Node;
class Widget;
}  // namespace engine

class foundLayer : public myLayer {
 public:
  static constexpr const char* NAME = "foundLayer";
  static constexpr const char* LAYOUT = "game_scene/main/found/foundScene.csb";
  static constexpr int TAG_MAP = 806;
  static constexpr int TAG_CLOSE = 304;
  static constexpr const char* CITY_FONT = "font/huakang.ttf";
  static constexpr float CITY_FONT_SIZE = 36;
  static constexpr float CITY_WRAP = 300;
  static constexpr int CITY_OUTLINE = 2;
  // The city buttons go by name: a tag could meet one the tutorial looks for.
  static constexpr const char* CITY_PREFIX = "city:";

  // `flag` true: a choice makes the fight view the current page; anything else: the map closes.
  explicit foundLayer(const Value& flag);

  // Places the cities of a reply on the map. A city already there (the same `short`) is replaced.
  void addMapFlagButton(const Value& reply);
  void onWorldMap(const Value& reply);

  engine::Node* getMap() const { return map; }
  // The button of the city `id`, or nullptr.
  engine::Button* cityButton(const std::string& id) const;

 private:
  void chooseCity(const std::string& id);

  bool toFight = false;
  engine::Node* layout = nullptr;
  engine::Node* map = nullptr;
};
