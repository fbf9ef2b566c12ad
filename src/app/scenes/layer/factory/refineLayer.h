// The drug making page of the workshop (open from OPEN_FOUND on): the server's recipes in a list, the
// ingredients of the selected one with the amounts needed and held, the product it makes, and the
// make button. The server makes the drug; when it reports success, flames run from the ingredients
// into the product, and the page asks for the recipe's amounts again.
//
//   openScreen("refineLayer", hub, Value::table());
#pragma once

#include <array>
#include <vector>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"
#include "app/ui/pressGuard.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Node;
class Widget;
}  // namespace engine

// One flame's way from an ingredient into the product: where it starts, then each move with its time.
struct flamePath {
  struct move {
    engine::Vec2 to;
    double seconds = 0;
  };
  engine::Vec2 start;
  std::vector<move> moves;
};

// The three flame paths measured from the shapes A, B and C of the effect panel (their boxes in the
// panel's space): 0.002 s per point of each move's stated length.
std::array<flamePath, 3> refineFlamePaths(const engine::Rect& a, const engine::Rect& b, const engine::Rect& c);

class refineLayer : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/factory/refineScene.csb";
  static constexpr const char* NAME = "refineLayer";
  static constexpr const char* HELP_PAGE = "refine";
  static constexpr int TAG_LIST = 665;
  static constexpr int TAG_ENTRY = 197;
  static constexpr int TAG_EMPTY_NOTE = 247;
  static constexpr std::array<int, 3> TAG_INGREDIENTS{294, 307, 298};
  static constexpr int TAG_PRODUCT = 268;
  static constexpr int TAG_PRODUCT_NAME = 349;
  static constexpr int TAG_EFFECT_PANEL = 192;
  static constexpr int TAG_SHAPE_A = 304;
  static constexpr int TAG_SHAPE_B = 301;
  static constexpr int TAG_SHAPE_C = 302;
  static constexpr int TAG_MAKE = 306;
  // Inside a recipe entry.
  static constexpr int TAG_HIGHLIGHT = 215;
  static constexpr int TAG_TOUCH = 216;
  static constexpr int TAG_NAME = 234;
  static constexpr int TAG_DESC = 235;
  // Inside an ingredient cell (beside the item cell's frame and icon).
  static constexpr int TAG_ITEM_NAME = 295;
  static constexpr int TAG_NEEDED = 296;
  static constexpr int TAG_HELD = 297;
  // The flames.
  static constexpr int FLAME_PARTICLES = 200;
  static constexpr const char* FLAME_TEXTURE = "common/fire.png";
  static constexpr int FLAME_Z = 10;

  refineLayer();
  explicit refineLayer(const Value&) : refineLayer() {}

  void onDrugList(const Value& reply);
  void onDrugFormula(const Value& reply);
  void onMakeDrug(const Value& reply);
  void onMake();

  // The selected recipe's `value` (nil before the first list).
  const Value& getSelected() const { return selected; }
  int getShownIngredients() const { return shownIngredients; }
  const std::array<flamePath, 3>& getPaths() const { return paths; }
  // The entries of the last list, in order.
  const std::vector<engine::Widget*>& getEntries() const { return entries; }
  // The flames running now.
  std::vector<engine::Node*> flames() const;

 private:
  void select(const Value& value, engine::Node* highlight);
  void drawItem(std::size_t cell, const Value& item);
  void playFlames();

  Value selected;
  engine::WeakRef<engine::Node> highlight;
  int shownIngredients = 0;
  std::array<flamePath, 3> paths;
  engine::Ref<engine::Widget> entryTemplate;
  std::vector<engine::Widget*> entries;
  // The ItemID each cell's touch asks about: the three ingredients, then the product.
  std::array<Value, 4> cellItems;
  pressGuard makeGuard{this};
};
