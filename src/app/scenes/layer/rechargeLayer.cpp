/*
 * Runs the screen from list replies. The constructor asks for the list, and the first reply loads
 * the layout and records its original content in layoutContent. Each reply then resets all entries
 * before it fills the ones it names, so no picture, text or price of an earlier list survives. A
 * tap hands the stored offer to path, and the order that comes back goes to the same path.
 */
#include "app/scenes/layer/rechargeLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/scenes/offerRequests.h"
#include "app/ui/helpLayer.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

rechargeLayer::rechargeLayer() : myLayer(NAME, screenForm::popup) {
  onReply(CMD_RECHARGE_LIST, &rechargeLayer::onUpdate);
  onReply(CMD_RECHARGE_RMB, &rechargeLayer::onOrder);
  sendRechargeList();
}

// The parent's child list keeps the screen alive once the local reference is gone, so the returned
// pointer is good only while the screen stays attached.
rechargeLayer* rechargeLayer::open(engine::Node* parent, int z) {
  if (!parent) return nullptr;
  auto screen = engine::make<rechargeLayer>();
  parent->addChild(screen.get(), z);
  return screen.get();
}

engine::Node* rechargeLayer::entry(int n) const {
  if (!layout || n < 1 || n > ENTRIES) return nullptr;
  // Entry roots lie 16 tags apart: entry 1 is 703, entry 2 is 719 and entry 8 is 703 + 16 * 7 =
  // 815.
  return engine::findByTag(layout, TAG_FIRST_ENTRY + ENTRY_STEP * (n - 1));
}

void rechargeLayer::loadLayout() {
  layout = addCentredLayout(this, LAYOUT);
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  touchButton::attach(engine::findByTag(layout, TAG_HELP), [this](engine::Widget*, int) { onHelp(); });
  // One listener per buy button for the screen's life; what it buys is the entry's offer of the
  // last list reply.
  for (int n = 1; n <= ENTRIES; ++n) {
    engine::Node* e = entry(n);
    if (!e) continue;
    onTapped(engine::findByTag(e, TAG_BUY), [this, n] { buy(n); });
    // Recorded while the widgets still hold the layout's content, so this must run before the
    // first fill. A widget that is absent leaves its field at the default.
    entryContent& content = layoutContent[static_cast<std::size_t>(n - 1)];
    if (auto* picture = engine::findByTag<engine::ImageView>(e, TAG_PICTURE)) content.picture = picture->getImageName();
    if (auto* small = engine::findByTag<engine::ImageView>(e, TAG_SMALL_PICTURE))
      content.smallPicture = small->getImageName();
    if (auto* caption = engine::findByTag<engine::Text>(e, TAG_CAPTION)) content.caption = caption->getString();
    if (auto* price = engine::findByTag<engine::Text>(e, TAG_PRICE)) content.price = price->getString();
    if (engine::Node* button = engine::findByTag(e, TAG_BUY)) content.buttonName = button->getName();
    if (engine::Node* marker = engine::findByTag(e, TAG_MARKER)) content.marker = marker->isVisible();
  }
}

void rechargeLayer::reset(int n) {
  // The offer goes first, before the entry is looked up, so an old price cannot outlast a list
  // reply even if the node is missing. The index is unchecked: n must be 1 to ENTRIES.
  offers[static_cast<std::size_t>(n - 1)].reset();
  engine::Node* e = entry(n);
  if (!e) return;
  const entryContent& content = layoutContent[static_cast<std::size_t>(n - 1)];
  auto* picture = engine::findByTag<engine::ImageView>(e, TAG_PICTURE);
  // A texture is loaded again only when a name was recorded and the picture now shows another one.
  if (picture && !content.picture.empty() && picture->getImageName() != content.picture)
    picture->loadTexture(content.picture);
  auto* small = engine::findByTag<engine::ImageView>(e, TAG_SMALL_PICTURE);
  if (small && !content.smallPicture.empty() && small->getImageName() != content.smallPicture)
    small->loadTexture(content.smallPicture);
  if (auto* caption = engine::findByTag<engine::Text>(e, TAG_CAPTION)) caption->setString(content.caption);
  if (auto* price = engine::findByTag<engine::Text>(e, TAG_PRICE)) price->setString(content.price);
  if (engine::Node* button = engine::findByTag(e, TAG_BUY)) button->setName(content.buttonName);
  if (engine::Node* marker = engine::findByTag(e, TAG_MARKER)) marker->setVisible(content.marker);
}

void rechargeLayer::onUpdate(const Value& reply) {
  if (!layout) loadLayout();
  for (int n = 1; n <= ENTRIES; ++n) reset(n);
  // The key's range of 1 to ENTRIES is what keeps the unchecked index in fill within the arrays.
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::of("item", 1, 1, ENTRIES))) {
    if (e.value->isTable()) fill(static_cast<int>(e.number), *e.value);
  }
}

void rechargeLayer::fill(int n, const Value& record) {
  engine::Node* e = entry(n);
  if (!e) return;
  // Picture names come from the server: only plain file names name a picture.
  if (auto* picture = engine::findByTag<engine::ImageView>(e, TAG_PICTURE)) {
    // A name that is refused leaves the layout's picture, which reset has just put back.
    if (auto name = plainFileName(record["img"])) picture->loadTexture(PICTURE_FOLDER + *name + ".png");
  }
  if (auto* small = engine::findByTag<engine::ImageView>(e, TAG_SMALL_PICTURE)) {
    if (auto name = plainFileName(record["min_img"])) small->loadTexture(PICTURE_FOLDER + *name + ".png");
  }
  if (auto* caption = engine::findByTag<engine::Text>(e, TAG_CAPTION)) caption->setString(record["caption"].asString(""));
  const Value& rmb = record["rmb"];
  if (auto* price = engine::findByTag<engine::Text>(e, TAG_PRICE)) price->setString(rmb.asString(""));
  if (engine::Node* marker = engine::findByTag(e, TAG_MARKER)) marker->setVisible(record["db"].flag());
  // The price label is already written here, so an "rmb" of 0 is shown as 0 while the offer stays
  // empty and the button keeps its layout name.
  if (!isOfferPrice(rmb)) return;  // a price that is not a number above 0 buys nothing
  offers[static_cast<std::size_t>(n - 1)] = rmb;
  if (engine::Node* button = engine::findByTag(e, TAG_BUY)) button->setName(rmb.asString());
}

void rechargeLayer::buy(int n) {
  // offer() throws for an n outside 1 to 8; the buttons pass only the numbers of loadLayout's
  // loop.
  const std::optional<Value>& rmb = offer(n);
  if (rmb) path.request(*rmb);
}

void rechargeLayer::onOrder(const Value& order) {
  path.onOrder(order);
}

void rechargeLayer::onHelp() {
  engine::Scene* scene = currentScene();
  if (!scene) return;
  // This layer's own z order means something among the scene's children only if it is one of them.
  // Under any other parent the help page takes ZORDER_TIP instead.
  const int z = getParent() == scene ? getLocalZOrder() : ZORDER_TIP;
  scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), z);
}
