// The shop, opened from the hall's shop building over the hall: the market page (eight goods cards,
// the countdown to the next change of goods, buy-all and refresh) and the money exchange page (exchange
// once or as often as the day allows, the day's counts and the VIP level). Prices, allowances and
// purses are the server's: the shop sends the choice and redraws from the replies.
//
// The goods live in the player data's `shopList` (slot number -> record), which the shop reads and
// writes in place: the main scene drops a bought record from the same list, so a reopened shop shows
// the goods left from the last visit at once, before its list reply comes.
#pragma once

#include <array>
#include <map>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/ui/pressGuard.h"
#include "engine/core/RefCounted.h"
#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class labelClock;
class shopItem;

class shopLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/shop/shopScene.csb";
  static constexpr const char* NAME = "shopLayer";
  static constexpr const char* HELP_PAGE = "market";
  static constexpr const char* TAB_ON = "button/btnRed.png";
  static constexpr const char* TAB_OFF = "button/btnGray.png";
  static constexpr const char* FREE_CAPTION = "免费兑换";
  static constexpr const char* PAID_CAPTION = "兑 换";
  static constexpr const char* EXCHANGE_REDPOINT = "shop_exchange_money";
  static constexpr int TUTORIAL_PART = 3;

  static constexpr int TAG_MARKET_TAB = 913;
  static constexpr int TAG_EXCHANGE_TAB = 914;
  static constexpr int TAG_MARKET = 6789;
  static constexpr int TAG_EXCHANGE = 100;
  static constexpr int TAG_GOODS = 1063;
  static constexpr int TAG_COUNTDOWN = 3660;
  static constexpr int TAG_BUY_ALL = 303;
  static constexpr int TAG_REFRESH = 14156;
  static constexpr int TAG_EXCHANGE_ONCE = 9139;
  static constexpr int TAG_ONCE_CAPTION = 9663;
  static constexpr int TAG_EXCHANGE_ALL = 8750;
  static constexpr int TAG_VIP = 10333;
  static constexpr int TAG_ALLOWANCE = 10335;
  static constexpr int TAG_COUNT = 10337;
  static constexpr std::array<int, 3> TAG_REDPOINTS{762, 795, 799};

  static constexpr int SLOTS = 8;
  static constexpr int COLUMNS = 4;
  static constexpr double BUY_ALL_LOCK = 0.5;

  shopLayer();

  // Makes the cards again from the cached `shopList`, numbered from 1 in slot order.
  void updata();
  // Puts the remaining cards into the first places, in slot order.
  void updataLocation();
  // The page's red points follow the red point `shop_exchange_money`.
  void onRefreshRedpoint();

  void onShopList(const Value& reply);
  void onShopBuy(const Value& reply);
  void onExchangeMoney(const Value& reply);
  void onRedPoints(const Value& reply);

  // The slot of a goods key ("item1" .. "item8"), or 0.
  static int slotOf(const Value& key);
  // The exchange-once caption for an exchange record.
  static const char* onceCaption(const Value& record);

  engine::Node* getLayout() const { return layout; }
  engine::Node* goodsContainer() const { return goods; }
  // The cards by slot (only the slots that hold one).
  const std::map<int, engine::Ref<shopItem>>& cards() const { return itemNode; }
  const std::array<engine::Vec2, SLOTS>& places() const { return coordinate; }
  labelClock* countdown() const { return labeltic; }

 private:
  shopItem* makeCard(const Value& record);
  void restartClock(const Value& seconds);
  void showMarket();
  void showExchange();
  void fillExchange(const Value& record, const Value& vip);
  void buy(shopItem* card);
  void clearCards();

  engine::Node* layout = nullptr;
  engine::Node* goods = nullptr;
  std::map<int, engine::Ref<shopItem>> itemNode;
  Value& newTable;
  std::array<engine::Vec2, SLOTS> coordinate{};
  labelClock* labeltic = nullptr;
  pressGuard refreshGuard{this};
  pressGuard onceGuard{this};
  pressGuard allGuard{this};
};
