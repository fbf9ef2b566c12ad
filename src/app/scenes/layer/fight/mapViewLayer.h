// The map panel of exploration: the map picture of the current place in a scroll view, a pulsing
// marker at the character's position that walks to each new position while the picture scrolls to
// keep it in the middle, and one button per exit of the place. It draws only from the place the
// player data keeps; the fight view stores each place there before the panel hears of it, and opens
// and closes the panel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Button;
class ImageView;
class Node;
class ScrollView;
class Sprite;
}  // namespace engine

class mapViewLayer : public myLayer {
 public:
  static constexpr const char* NAME = "mapViewLayer";
  static constexpr const char* LAYOUT = "game_scene/fight/mapView.csb";
  static constexpr const char* MARKER_LAYOUT = "ui/tiplayer/sunningPoint.csb";
  static constexpr int TAG_SCROLL = 325;
  static constexpr int TAG_PICTURE = 326;
  static constexpr int TAG_TITLE = 76;

  // Where the layout's root stands: this far from the middle of the screen.
  static constexpr float OFFSET_X = -210;
  static constexpr float OFFSET_Y = -30;
  // The walk: pixels a second, for the marker and the scrolling alike.
  static constexpr float WALK_SPEED = 200;
  static constexpr int MARKER_Z = 10;
  // The exit buttons along the bottom of the layout.
  static constexpr const char* EXIT_PICTURE = "button/btn_pk.png";
  static constexpr float EXIT_WIDTH = 130;
  static constexpr float EXIT_HEIGHT = 58;
  static constexpr float EXIT_STEP = 140;
  static constexpr const char* EXIT_FONT = "font/huakang.ttf";
  static constexpr float EXIT_FONT_SIZE = 24;

  mapViewLayer();

  void onMapInfo(const Value& t);
  // Redraws from the place the player data keeps: the picture when it changed, the marker, the
  // centring and the exits.
  void onUpdateMap();

  engine::Node* getLayout() const { return layout; }
  engine::ScrollView* getScroll() const { return scroll; }
  engine::ImageView* getPicture() const { return picture; }
  engine::Sprite* getTitle() const { return title; }
  engine::Node* getMarker() const { return marker.get(); }
  const std::vector<engine::Ref<engine::Button>>& getExits() const { return exits; }
  const std::string& getPictureName() const { return pictureName; }

 private:
  // Scrolls so that `position` on the picture stands at the middle of the view (as near as the
  // picture's edges allow) and walks the marker there.
  void myLocation2Center(engine::Vec2 position);
  void remakeExits(const Value& where);

  engine::Node* layout = nullptr;
  engine::ScrollView* scroll = nullptr;
  engine::ImageView* picture = nullptr;
  engine::Sprite* title = nullptr;
  std::string pictureName;
  std::optional<engine::Vec2> last;  // where the marker stands or is walking to
  engine::Ref<engine::Node> marker;
  std::vector<engine::Ref<engine::Button>> exits;
};
