// The recharge screen: up to eight top-up offers that the server names, each with its picture,
// caption, price and buy button. A buy asks the server for a payment order, and the order that comes
// back goes whole to the SDK bridge's payment (paymentPath). The gold a payment buys and its notice
// are the server's (CMD_BASE_CHANGED, CMD_RECHARGE_SUCCESS to the main scene): this screen grants
// nothing itself.
//
// Before the first list reply only the mask and the wait overlay show; the layout comes with it.
// Every list reply sets the entries afresh: an entry the reply does not name shows the layout's own
// content and has no offer, so its buy button does nothing.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/scenes/paymentPath.h"

namespace engine {
class Node;
}

class rechargeLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/recharge/rechargeScene.csb";
  static constexpr const char* NAME = "rechargeLayer";
  static constexpr const char* HELP_PAGE = "recharge";
  static constexpr const char* PICTURE_FOLDER = "common/";

  static constexpr int ENTRIES = 8;
  static constexpr int TAG_FIRST_ENTRY = 703;
  static constexpr int ENTRY_STEP = 16;
  static constexpr int TAG_PICTURE = 13909;
  static constexpr int TAG_SMALL_PICTURE = 92;
  static constexpr int TAG_CAPTION = 93;
  static constexpr int TAG_PRICE = 96;
  static constexpr int TAG_BUY = 2142;
  static constexpr int TAG_MARKER = 301;

  // Asks for the offers (with the wait overlay).
  rechargeLayer();

  // A new recharge screen on `parent`, the way every opener adds one. nullptr without a parent.
  static rechargeLayer* open(engine::Node* parent, int z = ZORDER_UI);

  // Builds the screen from a CMD_RECHARGE_LIST reply.
  void onUpdate(const Value& reply);
  // A CMD_RECHARGE_RMB order: paid when it answers this screen's request.
  void onOrder(const Value& order);

  // The entry n (1..8) of the layout, once it is loaded.
  engine::Node* entry(int n) const;
  // The price entry n sends when bought, or nothing.
  const std::optional<Value>& offer(int n) const { return offers.at(static_cast<std::size_t>(n - 1)); }
  engine::Node* getLayout() const { return layout; }
  const paymentPath& payment() const { return path; }

 private:
  // What an entry shows before any offer: the layout's own content, put back on every list reply.
  struct entryContent {
    std::string picture, smallPicture, caption, price, buttonName;
    bool marker = false;
  };

  void loadLayout();
  void reset(int n);
  void fill(int n, const Value& record);
  void buy(int n);
  void onHelp();

  engine::Node* layout = nullptr;
  std::array<std::optional<Value>, ENTRIES> offers;
  std::array<entryContent, ENTRIES> layoutContent;
  paymentPath path{this};
};
