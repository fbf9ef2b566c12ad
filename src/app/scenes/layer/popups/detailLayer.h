// The plain item popup: what CMD_ITEM_DETAIL_EXT says of an item that is not equipment (picture,
// frame, name, description and count). Fields the record lacks leave the layout's contents.
#pragma once

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

class detailLayer : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/common/itemDetail.csb";
  static constexpr int TAG_CELL = 3413;
  static constexpr int TAG_NAME = 3424;
  static constexpr int TAG_DESCRIPTION = 3475;
  static constexpr int TAG_BACKGROUND = 3331;
  static constexpr int TAG_CLOSE = 3349;

  explicit detailLayer(const Value& item);
};
