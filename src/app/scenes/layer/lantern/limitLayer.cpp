/*
 * Two seven-line offer screens run on one shared class, with a constant record for each supplying
 * the tags, captions, command and send function. The constructor keeps a copy of the opening
 * reply, draws each line from it and selects a starting line. Selecting a line fills the shared
 * reward cells and points the single action button at that line. A short reply changes the kept
 * copy first, and stamp and button are then redrawn from it, so the copy is the one source of
 * every line's status.
 */
#include "app/scenes/layer/lantern/limitLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/numberedEntries.h"
#include "app/common/replyForm.h"
#include "app/scenes/offerRequests.h"
#include "app/ui/rewardCells.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

constexpr numberedKey LINE = numberedKey::of("line", 1, 1, lineOfferLayer::LINES);

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

}  // namespace

const lineOfferKind limitLayer::KIND = {
    NAME,           LAYOUT,  CMD_SEVENDAY_LIMIT_BUY, LINE_NODES,           TAG_LINE_BUTTON, TAG_LINE_LABEL,
    TAG_STAMP,      TAG_STAMP_TEXT, TAG_PRICE,       "可购买",             "已购买",        offerKind::purchase,
    TAG_HIGHLIGHT,  TAG_REMAIN, true,                sendSevendayLimitBuyGet};

// The 0 in the price slot makes the constructor skip the price label, and the false drops the
// quality effect in select().
const lineOfferKind sevendayLayer::KIND = {
    NAME,           LAYOUT,  CMD_SEVENDAY_GIFT, LINE_NODES,      TAG_LINE_BUTTON, TAG_LINE_LABEL,
    TAG_STAMP,      TAG_STAMP_TEXT, 0,          "可领取",        "已领取",        offerKind::claim,
    TAG_HIGHLIGHT,  TAG_REMAIN, false,          sendSevendayGiftGet};

limitLayer::limitLayer(const Value& reply) : lineOfferLayer(KIND, reply) {}

sevendayLayer::sevendayLayer(const Value& reply) : lineOfferLayer(KIND, reply) {}

// The record is held by reference, so it must outlive the screen; both subclasses pass a static
// one. A reply that is no table becomes an empty one, in which line() finds nothing.
lineOfferLayer::lineOfferLayer(const lineOfferKind& k, const Value& opened)
    : popupLayer(k.name, k.layout), kind(k), reply(opened.isTable() ? opened : Value::table()) {
  onReply(kind.shortReply, &lineOfferLayer::onShortReply);

  // 1. The seven line nodes: "第n重", the price, the stamp; the line's button selects it.
  for (long n = 1; n <= static_cast<long>(LINES); ++n) {
    engine::Node* node = lineNode(n);
    if (!node) continue;
    const Value* l = line(n);
    // A line the reply does not hold stays empty.
    setText(node, kind.lineLabel, l ? "第" + std::to_string(n) + "重" : "");
    if (kind.price) setText(node, kind.price, l ? (*l)["gold"].asString("") : "");
    drawStamp(n);
    onTapped(engine::findByTag(node, kind.lineButton), [this, n] { select(n); });
  }

  // 2. The remaining time as sent; the help button hidden (no help page), the exit is the popup's.
  setText(layout, kind.remain, reply["FreeRemain"].asString(""));

  // 3. The action, made once for the one button: selecting a line points it at that line.
  engine::Widget* button = widget<engine::Widget>(TAG_ACTION);
  // Made before select() runs, because aim() uses the action without a null test. It has no send
  // function until a line is aimed at.
  action = offerAction::make(button, widget<engine::Node>(TAG_ACTION_CAPTION), kind.action, Value(), nullptr);

  // 4. The first line that can be claimed or bought, else line 1.
  long first = 1;
  for (long n = 1; n <= static_cast<long>(LINES); ++n) {
    if (const Value* l = line(n); l && offerStatusOf((*l)["enable"], kind.action) == offerStatus::can) {
      first = n;
      break;
    }
  }
  select(first);
}

engine::Node* lineOfferLayer::lineNode(long n) const {
  if (n < 1 || n > static_cast<long>(LINES)) return nullptr;
  return widget<engine::Node>(kind.lines[static_cast<std::size_t>(n - 1)]);
}

const Value* lineOfferLayer::line(long n) const {
  const Value* l = reply.find("line" + std::to_string(n));
  return l && l->isTable() ? l : nullptr;
}

void lineOfferLayer::drawStamp(long n) {
  engine::Node* node = lineNode(n);
  engine::Node* stamp = node ? engine::findByTag(node, kind.stamp) : nullptr;
  if (!stamp) return;
  const Value* l = line(n);
  // A line missing from the reply counts as not yet open, which hides its stamp.
  const offerStatus status = l ? offerStatusOf((*l)["enable"], kind.action) : offerStatus::notYet;
  stamp->setVisible(status != offerStatus::notYet);
  const bool done = status == offerStatus::done;
  setText(stamp, kind.stampText, done ? kind.stampDone : kind.stampCan);
  const engine::Color3B tint = done ? engine::Color3B{DONE_GREY, DONE_GREY, DONE_GREY} : engine::Color3B{255, 255, 255};
  stamp->setColor(tint);
  if (engine::Node* text = engine::findByTag(stamp, kind.stampText)) text->setColor(tint);
}

void lineOfferLayer::select(long n) {
  const Value* l = line(n);
  if (!l) return;
  selected = n;
  engine::Node* node = lineNode(n);
  // The position is copied unconverted, so the highlight and the line nodes have to share one
  // parent space.
  if (engine::Node* highlight = widget<engine::Node>(kind.highlight); highlight && node)
    highlight->setPosition(node->getPosition());
  const std::vector<const Value*> rewards = rewardsOf(*l, REWARDS);
  for (std::size_t k = 0; k < REWARDS; ++k) {
    rewardCell cell = rewardCell::ofItemCell(widget<engine::Node>(REWARD_CELLS[k]));
    if (!kind.quality) cell.effectOn = nullptr;
    fillRewardCell(cell, rewards[k]);
  }
  aim(n);
}

void lineOfferLayer::aim(long n) {
  const Value* l = line(n);
  if (!l) return;
  void (*send)(long) = kind.send;
  // The callback captures `n`, so a press sends the line aimed at here. The last argument carries
  // the line's unanswered press over when the player leaves it and comes back.
  action->retarget((*l)["enable"],
                   [this, n, send] {
                     // Recorded before sending, so that the mark already exists whenever the
                     // answer is handled.
                     pending.insert(n);
                     send(n);
                   },
                   pending.contains(n));
}

void lineOfferLayer::onShortReply(const Value& t) {
  // Only the one-field form: the full reply that opened the screen comes by again in the same walk.
  if (t.fieldCount() != 1) return;
  // The key must name a line, since the number is dereferenced below without a test.
  if (formOf(t, [](const Value& key) { return LINE.numberOf(key).has_value(); }) != replyForm::brief) return;
  const Value::Field& f = t.fields().front();
  const long n = *LINE.numberOf(f.key);
  Value* stored = reply.find("line" + std::to_string(n));
  if (!stored || !stored->isTable() || !f.value.isTable()) return;
  stored->set("enable", f.value["enable"]);
  pending.erase(n);
  drawStamp(n);
  // The action shows the selected line only.
  if (n == selected) aim(n);
}
