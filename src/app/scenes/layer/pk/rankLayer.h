// A ranking list: one row per player with rank, name, level, family and score, the first three rows
// framed, each row opening that player's card. The arena shows its ranking with it, the family
// screens their in-family ranking:
//
//   addChild(engine::make<rankLayer>(reply, false).get());   // the arena: the layout's title
//   addChild(engine::make<rankLayer>(reply, true).get());    // a family: the title "同门排行"
//
// `reply` holds one record per row under keys whose fifth and sixth characters are the row's position
// ("item1" to "item99"); rows run from 1 upward and stop at the first missing position. A row record:
// `rank`, `rolename`, `areaid`, `level`, `family`, `score`, `idx`. A player of another area than the
// own (the player data's `areaid`) has the area after the name, "名字[2区]", the number as received.
//
// A modal popup: the close button or a touch outside its controls removes it. It handles no message.
#pragma once

#include <string>
#include <vector>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

namespace engine {
class Widget;
}

class rankLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "rankLayer";
  static constexpr const char* LAYOUT = "game_scene/main/rankScene.csb";
  static constexpr const char* FAMILY_TITLE = "同门排行";

  static constexpr int TAG_LIST = 885;
  static constexpr int TAG_ROW = 179;
  static constexpr int TAG_TITLE = 3704;
  // Inside a row.
  static constexpr int TAG_RANK = 189;
  static constexpr int TAG_NAME = 190;
  static constexpr int TAG_LEVEL = 191;
  static constexpr int TAG_FAMILY = 192;
  static constexpr int TAG_SCORE = 193;
  static constexpr int TAG_BUTTON = 180;
  // The pictures behind the rank of rows 1 to 3 (named for the tests and the screenshot).
  static constexpr const char* BORDER_NAME = "rankBorder";
  static constexpr const char* INNER_NAME = "rankInner";

  static constexpr const char* DEFAULT_LEVEL = "-999";
  static constexpr const char* DEFAULT_FAMILY = "玩家的门派";
  static constexpr const char* DEFAULT_SCORE = "0";
  static constexpr const char* BORDERS[3] = {"common/first_border.png", "common/secend_border.png",
                                             "common/third_border.png"};
  static constexpr const char* INNERS[3] = {"common/first_inter.png", "common/secend_inter.png",
                                            "common/third_inter.png"};
  // Positions are two digits at most.
  static constexpr long MOST_ROWS = 99;

  // `flag` true: the family's ranking, under its own title.
  rankLayer(const Value& reply, bool flag);

  // The name a row shows: `rolename`, with the area in brackets for a player of another area.
  static std::string rowName(const Value& row);

  struct rankRow {
    engine::Widget* row = nullptr;
    Value idx;
  };
  const std::vector<rankRow>& getRows() const { return rows; }

 private:
  std::vector<rankRow> rows;
};
