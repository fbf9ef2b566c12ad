// The attribute re-roll page: the eight worn slots with one selected, the selected item as it is
// saved (the current panel) and the last re-roll's proposal with each extra attribute's change (the
// preview panel), and what a master and a normal re-roll cost beside what the player has. The server
// re-rolls the four extra attributes and answers with their changes (CMD_EQUIP_REFRESH); a proposal
// is kept only by saving it, which the server answers with the item's new detail.
//
//   openScreen("refreshLayer", hub, Value::table());                                      // hub
//   openScreen("refreshLayer", page, equipShow::pageRequest(FLAG_EQUIP_REFRESH, detail));  // popup
#pragma once

#include <string>

#include "app/common/Value.h"
#include "app/scenes/layer/factory/equipPickPage.h"
#include "app/ui/pressGuard.h"

class refreshLayer : public equipPickPage {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/factory/refreshScene.csb";
  static constexpr const char* NAME = "refreshLayer";
  static constexpr const char* HELP_PAGE = "refresh";
  static constexpr int TAG_COST = 1722;
  static constexpr int TAG_MASTER = 1739;
  static constexpr int TAG_NORMAL = 1740;
  static constexpr int TAG_SAVE = 1727;
  static constexpr int TAG_STONES_HAVE = 293;
  static constexpr int TAG_GOLD_HAVE = 294;
  static constexpr int TAG_SILVER_HAVE = 295;
  static constexpr int TAG_MASTER_STONES = 1735;
  static constexpr int TAG_NORMAL_STONES = 1729;
  static constexpr int TAG_MASTER_GOLD = 1733;
  static constexpr int TAG_NORMAL_SILVER = 1728;
  static constexpr int TAG_MARKER = 672;
  static constexpr int TAG_PREVIEW_COVER = 4016;
  // What the labels say a re-roll costs; the server's own costs may differ.
  static constexpr const char* STONE_NAME = "洗炼石";
  static constexpr long long MASTER_STONES = 2;
  static constexpr long long NORMAL_STONES = 1;
  static constexpr long long MASTER_GOLD = 25;
  static constexpr long long NORMAL_SILVER = 1250;

  // `request`: {flag=, record=} from the own-item popup, or an empty table from the hub.
  explicit refreshLayer(const Value& request);

  void onEquipDetail(const Value& reply);
  void onEquipRefresh(const Value& reply);
  void onReroll(bool master);
  void onSave();

  // A re-roll of the selected item is shown and not yet saved.
  bool hasProposal() const { return proposed; }

 private:
  void attachControls() override;
  void onSelected() override;
  // Both panels with the current record, every change 0, and the costs.
  void drawSaved();
  void drawPreview(const Value& shown);
  void drawCosts();

  bool proposed = false;
  // One re-roll at a time: a second before the answer would replace a proposal never seen.
  pressGuard rerollGuard{this};
};

// The change of one extra attribute as the preview writes it: "+5", "-3", "0".
std::string rerollChange(double change);
