// The notice of a successful recharge, raised by CMD_RECHARGE_SUCCESS: how many gold ingots came.
#pragma once

#include <string>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

class successTip : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "ui/tiplayer/successTip.csb";
  static constexpr int TAG_TEXT = 6447;
  static constexpr int TAG_OK = 6448;

  explicit successTip(const Value& record);

  // "购买成功,获得了<value>个金锭"; a record without a number `value` reads as 0 ingots.
  static std::string textOf(const Value& record);
};
