/*
 * Builds one goods card from a list record and works out the lot's price with whole numbers. The
 * static helpers read the record with defaults, and the constructor uses them to fill the labels
 * once. The record itself is not kept: the card holds the ids, the count and the buy callback that
 * its buttons need later.
 */
#include "app/scenes/layer/shop/shopItem.h"

#include "app/common/touchButton.h"
#include "app/scenes/itemRequests.h"
#include "app/ui/itemCell.h"
#include "app/ui/screenKit.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

std::string textOf(engine::Node* root, int tag) {
  auto* label = engine::findByTag<engine::Text>(root, tag);
  return label ? label->getString() : std::string();
}

}  // namespace

std::int64_t shopItem::discountOf(const Value& goods) {
  // A discount that is missing or no number counts as full price, which also hides the discount
  // tag.
  return goods["discount"].isNumber() ? goods["discount"].asInt64(FULL_PRICE) : FULL_PRICE;
}

std::int64_t shopItem::countOf(const Value& goods) {
  return goods["Count"].asInt64(0);
}

std::int64_t shopItem::lotPrice(const Value& goods) {
  const std::int64_t price = goods["price"].asInt64(0);
  // Whole numbers throughout: a price of 3 for 5 pieces at 7 tenths is 10, never 10.5 shown as 11.
  return price * countOf(goods) * discountOf(goods) / FULL_PRICE;
}

bool shopItem::buyable(const Value& goods) {
  const Value& idx = goods["idx"];
  // The fallback is ALL_GOODS, so an id that cannot be read as a whole number is refused as well.
  return idx.isNumber() && idx.asInt64(ALL_GOODS) != ALL_GOODS;
}

shopItem::shopItem(const Value& goods, buyCallback buy)
    : id(goods["idx"]), itemId(goods["ItemID"]), count(goods["Count"].isNumber() ? goods["Count"] : Value(0)),
      onBuy(std::move(buy)) {
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(LAYOUT);
  layout = root.get();
  // The card takes the layout's size because the shop centres it by its content size.
  setContentSize(layout->getContentSize());
  layout->setPosition(layout->getContentSize().width / 2, layout->getContentSize().height / 2);
  addChild(layout);
  setName(id.asString(""));

  // Without a usable image name the layout's own picture stays; the frame below works the same
  // way.
  if (std::optional<std::string> icon = itemCell::wholeImage("item/", goods["ImageIdx"]))
    if (auto* view = engine::findByTag<engine::ImageView>(layout, TAG_ICON))
      view->loadTexture(*icon, engine::TextureResType::PLIST);
  auto* frame = engine::findByTag<engine::Button>(layout, TAG_FRAME);
  if (std::optional<std::string> border = itemCell::wholeImage("item/", goods["bordercolor"]))
    if (frame) frame->loadTextures(*border, *border, "", engine::TextureResType::PLIST);
  onTapped(frame, [this] { askItemDetail(itemId, count); });

  setText(layout, TAG_COUNT, "x" + std::to_string(countOf(goods)));
  const std::int64_t discount = discountOf(goods);
  if (engine::Node* tag = engine::findByTag(layout, TAG_DISCOUNT_TAG)) tag->setVisible(discount != FULL_PRICE);
  if (discount != FULL_PRICE) setText(layout, TAG_DISCOUNT, std::to_string(discount) + DISCOUNT_SUFFIX);
  setText(layout, TAG_NAME, goods["name"].asString(""));
  if (auto* currency = engine::findByTag<engine::ImageView>(layout, TAG_CURRENCY))
    currency->loadTexture(goods["gold"].flag() ? GOLD_ICON : SILVER_ICON);
  setText(layout, TAG_PRICE, std::to_string(lotPrice(goods)));

  const bool canBuy = buyable(goods);
  // The answer is captured now, as the record may be gone by the time of a press. A card that is
  // not buyable still has its button, but a press does nothing.
  touchButton::attach(engine::findByTag(layout, TAG_BUY), [this, canBuy](engine::Widget*, int) {
    if (canBuy && onBuy) onBuy(this);
  });
}

std::string shopItem::getItemName() const {
  return textOf(layout, TAG_NAME);
}

std::string shopItem::getItemCount() const {
  // Gives the label's text with its prefix, such as x5, or an empty string when the label is
  // missing.
  return textOf(layout, TAG_COUNT);
}
