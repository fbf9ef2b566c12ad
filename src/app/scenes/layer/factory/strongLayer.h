// The enhancement page: the eight worn slots with one selected, the selected item as it is (the
// current panel) and one level higher (the preview panel), its luck, and what one attempt costs in
// stones and silver beside what the player has. Enhance asks the server for one attempt; the server
// decides everything and answers with the item's new detail (CMD_EQUIP_DETAIL, `success` 1 when the
// level rose), after which the page asks for the next preview.
//
//   openScreen("strongLayer", hub, Value::table());                        // from the hub
//   openScreen("strongLayer", page, equipShow::pageRequest(FLAG_EQUIP_UPGRADE, detail));   // popup
//
// strongSuccess is the popup an attempt that succeeded opens on the page.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/layer/factory/equipPickPage.h"
#include "app/ui/pressGuard.h"

namespace engine {
class Node;
}

class strongLayer : public equipPickPage {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/factory/strongScene.csb";
  static constexpr const char* NAME = "strongLayer";
  static constexpr const char* HELP_PAGE = "strong";
  static constexpr int TAG_COST = 1721;
  static constexpr int TAG_ENHANCE = 1124;
  static constexpr int TAG_LUCK_BAR = 1127;
  static constexpr int TAG_LUCK_LABEL = 1516;
  static constexpr int TAG_STONE_NAME = 1120;
  static constexpr int TAG_STONE_NEED = 1121;
  static constexpr int TAG_SILVER_NAME = 1122;
  static constexpr int TAG_SILVER_NEED = 1123;
  static constexpr int TAG_STONE_HAVE = 470;
  static constexpr int TAG_SILVER_HAVE = 471;
  static constexpr int TAG_MARKER = 1064;
  static constexpr int TAG_COVER = 274;
  static constexpr int TOP_LEVEL = 47;
  static constexpr const char* LUCK_EFFECT = "particle/luckPlist.plist";

  // `request`: {flag=, record=} from the own-item popup, or an empty table from the hub.
  explicit strongLayer(const Value& request);

  void onEquipDetail(const Value& reply);
  void onUpgradeQuery(const Value& reply);
  void onEnhance();

  int getLevel() const { return level; }

 private:
  void attachControls() override;
  void onSelected() override;
  void drawCosts(const Value& bill, const Value& money);

  int level = 0;
  std::string stoneName, silverName;
  long long stonesNeeded = 0, silverNeeded = 0;
  // One attempt at a time: taken by enhance, given back by the item's detail.
  pressGuard enhanceGuard{this};
};

// The popup of an attempt that succeeded: the item at its new level and the OK button.
class strongSuccess : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/factory/strongSuccess.csb";
  static constexpr const char* NAME = "strongSuccess";
  static constexpr int TAG_OK = 1380;
  static constexpr const char* EFFECT = "particle/successPlist.plist";

  explicit strongSuccess(const Value& record);
  engine::Node* getLayout() const { return layout; }

 private:
  engine::Node* layout = nullptr;
};

// The success popup's quality figure: (ext1 … ext4 values) / ext5 value × 100 as "%0.1f%%"; nothing
// without a non-zero ext5.
std::optional<std::string> strongQuality(const Value& record);
