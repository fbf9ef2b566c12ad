/*
 * Runs the shop's two pages from server replies: a grid of goods cards with a countdown, and a
 * money exchange page. The constructor registers the reply handlers, asks for the goods list,
 * works out the card places and then draws what the player data still holds. A list reply replaces
 * both the cards and that shared list, which newTable refers to directly. A purchase starts in a
 * card's callback, goes out as a packet and comes back to onShopBuy, which removes the card and
 * closes the gap. Guards taken on a press are given back in the reply handlers.
 */
#include "app/scenes/layer/shop/marketLayer.h"

#include <algorithm>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/guideManager.h"
#include "app/common/net.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/shop/shopItem.h"
#include "app/ui/helpLayer.h"
#include "app/ui/labelClock.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// slotOf and onShopList both read goods keys through this one pattern, so they agree on which
// fields are goods and pass over others such as NextTime.
constexpr numberedKey GOODS_KEY = numberedKey::of("item", 1, 1, shopLayer::SLOTS);

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

void setTab(engine::Node* root, int tag, const char* picture) {
  if (auto* tab = engine::findByTag<engine::Button>(root, tag)) tab->loadTextures(picture, picture);
}

bool shown(engine::Node* root, int tag) {
  engine::Node* n = engine::findByTag(root, tag);
  return n && n->isVisible();
}

void setShown(engine::Node* root, int tag, bool on) {
  if (engine::Node* n = engine::findByTag(root, tag)) n->setVisible(on);
}

}  // namespace

shopLayer::shopLayer() : myLayer(NAME), newTable(playerData::getInstance().shopList) {
  onReply(CMD_SHOP_LIST, &shopLayer::onShopList);
  onReply(CMD_SHOP_BUY, &shopLayer::onShopBuy);
  onReply(CMD_SHOP_EXCHANGE_MONEY, &shopLayer::onExchangeMoney);
  onReply(CMD_RED_POINTS, &shopLayer::onRedPoints);

  // 1. The layout, the list asked for, the widgets, red points, pages and controls.
  layout = addCentredLayout(this, LAYOUT);
  // Sent after the onReply calls above, so that the reply finds its handler.
  net::getInstance().sendPacket(CMD_SHOP_LIST, "{}", true);
  goods = engine::findByTag(layout, TAG_GOODS);
  onRefreshRedpoint();
  setShown(layout, TAG_MARKET, true);
  setShown(layout, TAG_EXCHANGE, false);
  setTab(layout, TAG_MARKET_TAB, TAB_ON);
  setTab(layout, TAG_EXCHANGE_TAB, TAB_OFF);

  onTapped(engine::findByTag(layout, TAG_MARKET_TAB), [this] {
    if (!shown(layout, TAG_MARKET)) showMarket();
  });
  onTapped(engine::findByTag(layout, TAG_EXCHANGE_TAB), [this] {
    if (!shown(layout, TAG_EXCHANGE)) showExchange();
    // The tutorial hears of the tap even when the exchange page is already open; only the page
    // switch depends on what is shown.
    guideManager::getInstance().dispatchMessage(guideEvent::touch(TAG_EXCHANGE_TAB));
  });
  // Buy-all takes no pressGuard: it uses the lock passed to attach, and sends the reserved id as
  // {id=9}.
  touchButton::attach(
      engine::findByTag(layout, TAG_BUY_ALL),
      [this](engine::Widget*, int) { net::getInstance().sendPacket(CMD_SHOP_BUY, "{id=" + std::to_string(shopItem::ALL_GOODS) + "}"); },
      BUY_ALL_LOCK);
  touchButton::attach(engine::findByTag(layout, TAG_REFRESH), [this](engine::Widget*, int) {
    // onShopList gives this guard back.
    if (refreshGuard.take()) net::getInstance().sendPacket(CMD_SHOP_REFRESH, "{}");
  });
  touchButton::attach(engine::findByTag(layout, TAG_EXCHANGE_ONCE), [this](engine::Widget*, int) {
    // The two exchange buttons have separate guards, but onExchangeMoney releases both, whichever
    // was pressed.
    if (onceGuard.take()) net::getInstance().sendPacket(CMD_SHOP_EXCHANGE_MONEY, "{all=0}");
  });
  touchButton::attach(engine::findByTag(layout, TAG_EXCHANGE_ALL), [this](engine::Widget*, int) {
    if (allGuard.take()) net::getInstance().sendPacket(CMD_SHOP_EXCHANGE_MONEY, "{all=1}");
  });
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  touchButton::attach(engine::findByTag(layout, TAG_HELP), [](engine::Widget*, int) {
    if (engine::Scene* scene = currentScene())
      scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
  });

  // The eight places: two rows of four, the upper row first, each from left to right.
  if (goods) {
    // The places must be ready before updata runs below, since updataLocation reads them. In a
    // container of 400 by 200 each cell is 100 by 100; index 5 is column 1, row 1, so its centre
    // is (150, 50).
    const engine::Size size = goods->getContentSize();
    const float w = size.width / COLUMNS, h = size.height / (SLOTS / COLUMNS);
    for (int i = 0; i < SLOTS; ++i)
      coordinate[static_cast<std::size_t>(i)] = {w * (static_cast<float>(i % COLUMNS) + 0.5f),
                                                 size.height - h * (static_cast<float>(i / COLUMNS) + 0.5f)};
  }

  // 2. The goods of the last visit show before the reply.
  clearCards();
  if (newTable.isTable() && newTable.size() + newTable.fieldCount() > 0) updata();

  // 3. The tutorial's shop part, when it is due.
  guideManager::getInstance().init(TUTORIAL_PART);
}

int shopLayer::slotOf(const Value& key) {
  return static_cast<int>(GOODS_KEY.numberOf(key).value_or(0));
}

const char* shopLayer::onceCaption(const Value& record) {
  // A record without the count reads as 0 and gets the free caption; a count of 1 or more gets the
  // paid one.
  return record["exchange_count"].asNumber(0) > 0 ? PAID_CAPTION : FREE_CAPTION;
}

void shopLayer::clearCards() {
  if (goods) goods->removeAllChildren();
  // The map must be emptied along with the container: its references would keep removed cards
  // alive, and onShopList would take their slots as filled.
  itemNode.clear();
}

shopItem* shopLayer::makeCard(const Value& record) {
  auto card = engine::make<shopItem>(record, [this](shopItem* c) { buy(c); });
  if (goods) goods->addChild(card.get());
  return card.get();
}

void shopLayer::updata() {
  clearCards();
  int n = 0;
  for (int slot = 1; slot <= SLOTS; ++slot) {
    // The cache is keyed by slot, but the cards are numbered afresh: records in slots 2 and 5
    // become cards 1 and 2. Their order is kept, which is what updataLocation needs.
    const Value& record = newTable.get(static_cast<double>(slot));
    if (!record.isTable()) continue;
    shopItem* card = makeCard(record);
    itemNode[++n] = engine::Ref<shopItem>(card);
  }
  updataLocation();
}

void shopLayer::updataLocation() {
  std::size_t k = 0;
  for (auto it = itemNode.begin(); it != itemNode.end();) {
    // Cards no longer in the container are dropped without advancing k, so gaps close: with the
    // second of three cards gone, the third moves to coordinate[1]. The map holds at most SLOTS
    // cards, which keeps k inside the array.
    if (!it->second || it->second->getParent() != goods) {
      it = itemNode.erase(it);
      continue;
    }
    shopItem* card = it->second.get();
    const engine::Size size = card->getContentSize();
    // Places are centres, so half the card's size is taken off to get its corner.
    card->setPosition(coordinate[k].x - size.width / 2, coordinate[k].y - size.height / 2);
    ++k;
    ++it;
  }
}

void shopLayer::restartClock(const Value& seconds) {
  engine::Node* holder = engine::findByTag(layout, TAG_COUNTDOWN);
  if (!holder) return;
  // The old clock leaves first, so that two do not overlap in the holder.
  if (labeltic) labeltic->removeFromParent();
  // A time below zero (or none) shows 00:00:00 and stops at once.
  const double s = seconds.asNumber(0);
  const Value time(s > 0 ? seconds : Value(0));
  const engine::Size size = holder->getContentSize();
  auto clock = engine::make<labelClock>(time, 0, size.height / 2);
  // The clock writes itself at its first change of second; until then it shows the time it starts at.
  clock->setString(labelClock::format(clock->getRemaining()));
  holder->addChild(clock.get());
  labeltic = clock.get();
}

void shopLayer::onShopList(const Value& reply) {
  // Released before the content is looked at, so a reply without goods frees the refresh button
  // too.
  refreshGuard.release();
  bool anyGoods = false;
  for (const Value::Field& f : reply.fields())
    if (slotOf(f.key) > 0 && f.value.isTable()) anyGoods = true;
  // The cards are cleared only when at least one goods record came, so a reply with nothing to put
  // in their place does not empty the page.
  if (anyGoods) {
    clearCards();
    Value list = Value::table();
    for (const numberedEntry& e : numberedEntries(reply, GOODS_KEY)) {
      const int slot = static_cast<int>(e.number);
      // When a slot comes twice, the first record keeps it.
      if (!e.value->isTable() || itemNode.count(slot)) continue;
      itemNode[slot] = engine::Ref<shopItem>(makeCard(*e.value));
      list.setKey(Value(slot), *e.value);
    }
    if (reply.has("NextTime")) restartClock(reply["NextTime"]);
    updataLocation();
    // Writes the player data's shopList itself, as newTable is a reference. Slots absent from the
    // reply disappear with the old table, and the new one has number keys because updata looks
    // slots up by number.
    newTable = std::move(list);
    return;
  }
  // With only NextTime, the goods are drawn again from the cache; with neither, the page stays as
  // it is.
  if (reply.has("NextTime")) {
    updata();
    restartClock(reply["NextTime"]);
  }
}

void shopLayer::onShopBuy(const Value& reply) {
  // The guards are freed before the result is checked, so a refused purchase can be tried again.
  for (auto& [slot, card] : itemNode)
    if (card) card->buyGuard().release();
  if (reply["result"].asNumber(0) != 1 || reply["id"].isNil()) return;
  const Value& id = reply["id"];
  for (auto& [slot, card] : itemNode) {
    if (card && card->goodsId() == id) {
      // The map's reference keeps the card alive until the erase. The break must follow, because
      // the erased element is the one the loop stands on.
      card->removeFromParent();
      itemNode.erase(slot);
      break;
    }
  }
  updataLocation();
}

void shopLayer::onExchangeMoney(const Value& reply) {
  onceGuard.release();
  allGuard.release();
  // Stored so that showExchange can fill the page from it later.
  playerData::getInstance().setMarketList(reply);
  fillExchange(reply, reply["vipLevel"]);
}

// Counts absent from the record leave their old text, while the caption is set each time. A nil
// level is skipped too; level 4 shows as VIP4.
void shopLayer::fillExchange(const Value& record, const Value& vip) {
  engine::Node* page = engine::findByTag(layout, TAG_EXCHANGE);
  if (!page) return;
  setText(page, TAG_ONCE_CAPTION, onceCaption(record));
  if (record.has("max_exchange_count")) setText(page, TAG_ALLOWANCE, record["max_exchange_count"].asString(""));
  if (record.has("exchange_count")) setText(page, TAG_COUNT, record["exchange_count"].asString(""));
  if (!vip.isNil()) setText(page, TAG_VIP, "VIP" + vip.asString(""));
}

void shopLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}

void shopLayer::onRefreshRedpoint() {
  // An unknown red point state counts as off.
  const bool on = playerData::getInstance().redpointVisible(EXCHANGE_REDPOINT).value_or(false);
  for (int tag : TAG_REDPOINTS) setShown(layout, tag, on);
}

void shopLayer::showMarket() {
  setShown(layout, TAG_MARKET, true);
  setShown(layout, TAG_EXCHANGE, false);
  setTab(layout, TAG_MARKET_TAB, TAB_ON);
  setTab(layout, TAG_EXCHANGE_TAB, TAB_OFF);
}

void shopLayer::showExchange() {
  setShown(layout, TAG_EXCHANGE, true);
  setShown(layout, TAG_MARKET, false);
  setTab(layout, TAG_EXCHANGE_TAB, TAB_ON);
  setTab(layout, TAG_MARKET_TAB, TAB_OFF);
  // From the cached record, when it holds the counts; the VIP level is the player's own.
  const Value& cached = playerData::getInstance().marketList;
  // Without this check, an empty cache would set the free caption from a count that was never
  // received.
  if (cached.has("exchange_count") || cached.has("max_exchange_count"))
    fillExchange(cached, playerData::getInstance().propData["viplevel"]);
}

void shopLayer::buy(shopItem* card) {
  // The guard is the card's own, so a pending purchase does not block the other cards. Goods id 3
  // sends {id=3}.
  if (!card || !card->buyGuard().take()) return;
  net::getInstance().sendPacket(CMD_SHOP_BUY, "{id=" + card->goodsId().asString("") + "}");
}
