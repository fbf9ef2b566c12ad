// One goods card of the shop: picture and frame, name, pieces, discount tag, currency and the lot's
// price, and its buy button. The card is named with the goods id; the shop gives it what the buy
// button does. Touching the frame asks for the item's detail (the popup comes from the main scene).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/common/Value.h"
#include "app/ui/pressGuard.h"
#include "engine/scene/Layer.h"

class shopItem : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "game_scene/common/shopNode.csb";
  static constexpr int TAG_ICON = 13909;
  static constexpr int TAG_FRAME = 2000;
  static constexpr int TAG_COUNT = 1470;
  static constexpr int TAG_DISCOUNT_TAG = 301;
  static constexpr int TAG_DISCOUNT = 580;
  static constexpr int TAG_NAME = 86;
  static constexpr int TAG_CURRENCY = 463;
  static constexpr int TAG_PRICE = 1469;
  static constexpr int TAG_BUY = 299;
  static constexpr const char* GOLD_ICON = "common/10010.png";
  static constexpr const char* SILVER_ICON = "common/silver.png";
  static constexpr const char* DISCOUNT_SUFFIX = "折优惠";
  // The goods id that stands for every lot: no card buys it on its own.
  static constexpr int ALL_GOODS = 9;
  static constexpr int FULL_PRICE = 10;

  // `goods`: one record of the list reply (idx, name, discount, ImageIdx, bordercolor, price, Count,
  // gold, ItemID). `onBuy` runs on the buy button with the goods id.
  using buyCallback = std::function<void(shopItem*)>;
  shopItem(const Value& goods, buyCallback onBuy);

  // The record's discount in tenths (10 when missing), pieces and unit price (0 when missing).
  static std::int64_t discountOf(const Value& goods);
  static std::int64_t countOf(const Value& goods);
  // The lot's price: price × pieces × discount ÷ 10, rounded down, in whole numbers.
  static std::int64_t lotPrice(const Value& goods);
  // Whether the card has a buy action: a goods id that is present and not the buy-all id.
  static bool buyable(const Value& goods);

  const Value& goodsId() const { return id; }
  std::string getItemName() const;
  std::string getItemCount() const;
  engine::Node* getLayout() const { return layout; }
  // Held from a press until the shop hears the buy reply (or a second went by).
  pressGuard& buyGuard() { return guard; }

 private:
  engine::Node* layout = nullptr;
  Value id;
  Value itemId;
  Value count;
  buyCallback onBuy;
  pressGuard guard{this};
};
