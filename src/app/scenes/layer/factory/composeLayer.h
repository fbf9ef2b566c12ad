// The stone combining page of the workshop: the eight steps of enhancement stone with the number held
// of each, the step to make (two stones of the step below and silver make one), and the combine
// buttons for one, ten or as many as the held stones allow. The server combines and answers with the
// new counts; the page checks only that enough stones are held.
//
//   openScreen("composeLayer", hub, Value::table());
#pragma once

#include <array>
#include <string>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"
#include "app/ui/pressGuard.h"

namespace engine {
class Node;
}

class composeLayer : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/factory/composeScene.csb";
  static constexpr const char* NAME = "composeLayer";
  static constexpr const char* HELP_PAGE = "compose";
  static constexpr int STEPS = 8;
  // The cells of steps 1 (the base stone) to 8, and the names below them.
  static constexpr std::array<int, STEPS> TAG_CELLS{4584, 4588, 4592, 4596, 4600, 4604, 4608, 4612};
  static constexpr int TAG_FIRST_NAME = 4617;
  static constexpr int TAG_COST = 5398;
  static constexpr int TAG_ONE = 11937;
  static constexpr int TAG_TEN = 11939;
  static constexpr int TAG_ALL = 6213;
  // Inside each cell.
  static constexpr int TAG_MARK = 6;
  static constexpr int TAG_COUNT = 5793;
  static constexpr int TAG_STONE = 238;
  static constexpr int TAG_PANEL = 2968;
  static constexpr const char* SELECTED_BACKGROUND = "button/com_itemPress.png";  // a file
  static constexpr const char* PLAIN_BACKGROUND = "item/5.png";                   // a sprite frame
  static constexpr const char* NOT_ENOUGH_TIP = "强化石不够";
  static constexpr const char* BASE_STONE_TIP = "强化石不能合成";

  // What a combine button asks for.
  enum class amount { one, ten, all };

  composeLayer();
  explicit composeLayer(const Value&) : composeLayer() {}

  void onUnionList(const Value& reply);
  // A touch ending on the panel of `step`'s cell.
  void onSelect(int step);
  void onCombine(amount which);

  int getSelected() const { return selected; }
  // The stones of `step` held, as the last counts gave them (0 before any).
  long long held(int step) const;
  engine::Node* cell(int step) const;

 private:
  void showCost();

  int selected = 2;
  std::array<long long, STEPS + 1> counts{};  // by step, 1 to 8
  bool firstReply = true;
  pressGuard combineGuard{this};
};

// The stone picture of a step: "item/2201.png" for the base stone, "item/220<step + 1>.png" for the
// steps 2 to 8.
std::string composeStonePicture(int step);
// The cost label of making one stone of `step` (2 to 8) from the stones named `below`.
std::string composeCostText(int step, const std::string& below);
// How many stones a combine button asks for with `held` stones of the step below; 0 when not enough.
long long composeAmount(composeLayer::amount which, long long held);
// The step a count entry's key stands for: exactly "item" and one digit 1 to 8; 0 for any other key.
int composeStepOf(const Value& key);
