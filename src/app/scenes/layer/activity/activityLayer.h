// The activity screen of the hall's activity lantern: one modal window, four pages behind four tabs
// (the gift code, the daily limited buy, the month card, the VIP welfare). Each page is asked for
// every time it is chosen and drawn from the server's full reply; a short reply marks one line done
// on the page that shows. Every claim or purchase is the server's to grant.
#pragma once

#include <memory>
#include <vector>

#include "app/common/Value.h"
#include "app/ui/offerAction.h"
#include "app/ui/popupLayer.h"
#include "engine/core/RefCounted.h"

namespace engine {
class ListView;
class TextField;
class Widget;
}  // namespace engine

class activityLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "activityLayer";
  static constexpr const char* LAYOUT = "game_scene/main/activity/activityScene.csb";
  static constexpr const char* LAYOUT_EVERYDAY = "game_scene/main/activity/activityEveryday.csb";
  static constexpr const char* LAYOUT_MONTH = "game_scene/main/activity/activityMonth.csb";
  static constexpr const char* LAYOUT_VIP = "game_scene/main/activity/activityVip.csb";
  static constexpr const char* LAYOUT_CDKEY = "game_scene/main/activity/activityCdkey.csb";

  // The window.
  static constexpr int TAG_TAB_CDKEY = 1143;
  static constexpr int TAG_TAB_EVERYDAY = 1144;
  static constexpr int TAG_TAB_MONTH = 1146;
  static constexpr int TAG_TAB_VIP = 1147;
  static constexpr int TAG_PAGE = 1150;
  static constexpr int TAG_RED_MONTH = 487;
  static constexpr int TAG_RED_VIP = 483;
  static constexpr int TAG_RED_LIMIT = 938;
  // The lists of the daily and VIP pages, their line template and the parts of a line.
  static constexpr int TAG_LIST = 402;
  static constexpr int TAG_LINE = 382;
  static constexpr int TAG_LINE_TITLE = 523;
  static constexpr int TAG_CAPTION = 888;
  static constexpr int TAG_PRICE = 173;
  static constexpr int TAG_BUY = 467;
  static constexpr int TAG_VIP_CLAIM = 103;
  static constexpr int TAG_EVERYDAY_RECHARGE = 634;
  static constexpr int TAG_VIP_RECHARGE = 123;
  static constexpr int REWARD_PICTURES[4] = {390, 405, 407, 127};
  static constexpr int REWARD_TOUCHES[4] = {389, 404, 406, 126};
  static constexpr std::size_t EVERYDAY_REWARDS = 3;
  static constexpr std::size_t VIP_REWARDS = 4;
  static constexpr long EVERYDAY_LINES = 3;
  // The month card page.
  static constexpr int MONTH_TOUCHES[3] = {1156, 1158, 1160};
  static constexpr int MONTH_PICTURES[3] = {1157, 1159, 1161};
  static constexpr int MONTH_COUNTS[3] = {101, 102, 103};
  static constexpr int TAG_MONTH_DAYS = 139;
  static constexpr int TAG_MONTH_RECHARGE = 141;
  static constexpr int TAG_MONTH_CLAIM = 3286;
  // The gift code page.
  static constexpr int TAG_CDKEY_CONFIRM = 482;
  static constexpr int TAG_CDKEY_INPUT_BG = 192;
  static constexpr const char* CDKEY_PLACEHOLDER = "请输入CDKEY";
  static constexpr const char* CDKEY_FONT = "font/huakang.ttf";
  static constexpr int CDKEY_FONT_SIZE = 32;
  static constexpr const char* CDKEY_BACKGROUND = "common/empty_bk.png";
  // The tab of the page shown, and the others.
  static constexpr const char* TAB_ON = "ui/tiplayer/btn_red.png";
  static constexpr const char* TAB_ON_PRESSED = "ui/tiplayer/btn_red_p.png";
  static constexpr const char* TAB_OFF = "ui/tiplayer/btn_dark.png";
  static constexpr const char* TAB_OFF_PRESSED = "ui/tiplayer/btn_dark_p.png";
  // The height of a VIP line: the list is scrolled by whole lines.
  static constexpr float VIP_LINE_HEIGHT = 128;

  // `parent` is the main scene, where a recharge screen goes; `tag` the first page (a page id of
  // TAG_CDKEY, TAG_EVERYDAY, TAG_MONTH, TAG_VIP; any other number shows nothing until a tab).
  activityLayer(engine::Node* parent, const Value& tag);

  // Shows the page of `page`: the gift code page at once, the others by their request.
  void showPage(int page);
  void onPageEveryday(const Value& reply);
  void onPageMonth(const Value& reply);
  void onPageVip(const Value& reply);
  void onPageCdkey();
  void addEditBox(engine::Node* background);

  // The content offset (y) that brings VIP line `n` (the first claimable one, 0 for none) one line
  // below the top of a list `viewHeight` tall whose lines fill `innerHeight`: the line before it at
  // the top, the list's top for lines 1 and 2 and for none. The list clamps what is past its end.
  static float vipListOffset(long n, float viewHeight, float innerHeight);

  int getTag() const { return tag; }
  engine::Node* getPage() const;
  const std::vector<std::shared_ptr<offerAction>>& getEverydayActions() const { return everydaygetlist; }
  const std::shared_ptr<offerAction>& getMonthAction() const { return monthget; }
  const std::vector<std::shared_ptr<offerAction>>& getVipActions() const { return vipgetlist; }
  engine::TextField* getEditBox() const;
  engine::ListView* getList() const;

 private:
  void onLimitBuyGet(const Value& reply);
  void onMonthCard(const Value& reply);
  void onVipWelfare(const Value& reply);
  void onRedPoints(const Value& reply);
  // Empties the page container and loads `path` into it; the other pages' actions go.
  engine::Node* loadPage(const char* path);
  void wireRecharge(engine::Node* button);
  // The tab of `tag` drawn as chosen, the other three as not.
  void markTab();
  void openRecharge();

  engine::WeakRef<engine::Node> parent;
  int tag = 0;
  engine::WeakRef<engine::Node> page;
  std::vector<std::shared_ptr<offerAction>> everydaygetlist;
  std::shared_ptr<offerAction> monthget;
  std::vector<std::shared_ptr<offerAction>> vipgetlist;
  engine::WeakRef<engine::TextField> editBox;
};
