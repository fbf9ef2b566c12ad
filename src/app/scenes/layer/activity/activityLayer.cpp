/*
 * Runs a popup whose tabs swap the content of one page container. showPage stores the chosen id in
 * `tag`, then either builds the gift code page directly or sends a request; the reply handler
 * builds the page later, after checking that `tag` still names it. The page builders go through
 * loadPage, which drops the old page's nodes and offer actions, so the stored actions belong to
 * the page on display. A short reply rebuilds nothing: it looks up its action and marks it through
 * markLine. Once another page has been loaded, that lookup finds nothing and the reply has no
 * effect.
 */
#include "app/scenes/layer/activity/activityLayer.h"

#include <algorithm>
#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/numberedEntries.h"
#include "app/common/replyForm.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/scenes/offerRequests.h"
#include "app/ui/listFiller.h"
#include "app/ui/rewardCells.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace {

// The daily buy's lines are 1 to 3; other keys are no line of it.
constexpr numberedKey EVERYDAY_LINE = numberedKey::of("line", 1, 1, activityLayer::EVERYDAY_LINES);
constexpr numberedKey VIP_LINE = numberedKey::of("line", 2, 1, 99);

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

// The line number a short reply names, when it is a whole number.
std::optional<long> lineOf(const Value& v) {
  if (!v.isNumber()) return std::nullopt;
  const double n = v.asNumber(0);
  // The cast drops the fraction, so a value that changes under it was not whole: 2.5 becomes 2 and
  // is refused, 3.0 stays 3.
  if (n != static_cast<double>(static_cast<long>(n))) return std::nullopt;
  return static_cast<long>(n);
}

// Marks the line's action by the short reply's `enable`: done, or answered without being done.
void markLine(const std::shared_ptr<offerAction>& action, const Value& enable) {
  // Null is a normal case here: loadPage resets the month card's action, so a late short reply may
  // find none.
  if (!action) return;
  // The same `enable` is read through the action's own kind, because a purchase and a claim are
  // judged separately.
  if (offerStatusOf(enable, action->kind()) == offerStatus::done)
    action->markDone();
  else
    action->answered();
}

}  // namespace

activityLayer::activityLayer(engine::Node* main, const Value& first)
    : popupLayer(NAME, LAYOUT, "activity"), parent(main), tag(first.asInt(0)) {
  // The handlers are registered before showPage, at the end of the constructor, sends the first
  // request. The daily buy has separate commands for its page and its purchase result, while the
  // month card and VIP commands bring both forms and need a handler that tells them apart.
  onReply(CMD_LIMIT_BUY, &activityLayer::onPageEveryday);
  onReply(CMD_LIMIT_BUY_GET, &activityLayer::onLimitBuyGet);
  onReply(CMD_MONTH_CARD, &activityLayer::onMonthCard);
  onReply(CMD_VIP_WELFARE, &activityLayer::onVipWelfare);
  onReply(CMD_RED_POINTS, &activityLayer::onRedPoints);

  // 1. The red points, the tabs (each named with its page id); the exit and the help are the popup's.
  redpoint["act_month_gift"] = engine::findByTag(layout, TAG_RED_MONTH);
  redpoint["act_vip_gift"] = engine::findByTag(layout, TAG_RED_VIP);
  redpoint["act_limit_buy"] = engine::findByTag(layout, TAG_RED_LIMIT);
  // Runs after the three markers are entered in `redpoint`, so that they get their state on
  // opening and not just at the next CMD_RED_POINTS.
  onRefreshRedpoint();
  const std::pair<int, int> tabs[] = {
      {TAG_TAB_CDKEY, TAG_CDKEY}, {TAG_TAB_EVERYDAY, TAG_EVERYDAY}, {TAG_TAB_MONTH, TAG_MONTH}, {TAG_TAB_VIP, TAG_VIP}};
  for (const auto& [tabTag, pageId] : tabs) {
    engine::Widget* tab = widget<engine::Widget>(tabTag);
    if (!tab) continue;
    // markTab compares this name with `tag` to find the chosen tab, so it must stay the plain page
    // id.
    tab->setName(std::to_string(pageId));
    // The page id is copied into the callback, since the `tabs` array is gone by the time a tab is
    // pressed.
    touchButton::attach(tab, [this, id = pageId](engine::Widget*, int) { showPage(id); });
  }

  // 2. The first page.
  showPage(tag);
}

engine::Node* activityLayer::getPage() const {
  return page.get();
}

// Null unless the gift code page is loaded, as loadPage clears the reference.
engine::TextField* activityLayer::getEditBox() const {
  return editBox.get();
}

engine::ListView* activityLayer::getList() const {
  return page.get() ? engine::findByTag<engine::ListView>(page.get(), TAG_LIST) : nullptr;
}

// Compares by name, so an id that belongs to no tab leaves the four of them drawn as not chosen.
void activityLayer::markTab() {
  for (int t : {TAG_TAB_CDKEY, TAG_TAB_EVERYDAY, TAG_TAB_MONTH, TAG_TAB_VIP}) {
    auto* tab = widget<engine::Button>(t);
    if (!tab) continue;
    const bool on = tab->getName() == std::to_string(tag);
    tab->loadTextures(on ? TAB_ON : TAB_OFF, on ? TAB_ON_PRESSED : TAB_OFF_PRESSED);
  }
}

// `tag` changes before the request goes out, because the reply handlers test it. Until the reply
// arrives the previous page stays on display with its actions, although the tabs already show the
// new choice. An unknown id sends nothing and leaves the container as it is.
void activityLayer::showPage(int id) {
  tag = id;
  markTab();
  switch (id) {
    case TAG_CDKEY:
      onPageCdkey();
      break;
    case TAG_EVERYDAY:
      sendLimitBuy();
      break;
    case TAG_MONTH:
      sendMonthCard();
      break;
    case TAG_VIP:
      sendVipWelfare();
      break;
    default:
      break;
  }
}

// The actions are dropped first because they were made for buttons of the page about to be
// removed. This happens even when the container is missing; the caller then gets null and must
// stop.
engine::Node* activityLayer::loadPage(const char* path) {
  everydaygetlist.clear();
  monthget.reset();
  vipgetlist.clear();
  editBox = nullptr;
  engine::Node* container = widget<engine::Node>(TAG_PAGE);
  if (!container) return nullptr;
  container->removeAllChildren();
  engine::Ref<engine::Node> loaded = engine::LayoutLoader::createNode(path);
  container->addChild(loaded.get());
  // Only a weak reference is kept: the container owns the page, and its removeAllChildren ends it
  // at the next load.
  page = loaded.get();
  return loaded.get();
}

void activityLayer::openRecharge() {
  // The recharge screen goes on the main scene, and this screen goes; held until the press is done.
  engine::Ref<engine::Node> self(this);
  // With the main scene already gone nothing is opened, but this popup still closes.
  if (engine::Node* main = parent.get()) openScreen("rechargeLayer", main, Value::table(), ZORDER_UI);
  close();
}

// Needed again after each load of a page with a recharge button, since the button is new every
// time.
void activityLayer::wireRecharge(engine::Node* button) {
  touchButton::attach(button, [this](engine::Widget*, int) { openRecharge(); });
}

// ---- The daily limited buy

void activityLayer::onPageEveryday(const Value& reply) {
  // Only the page last asked for draws: a slow reply of a page left behind stays away.
  if (tag != TAG_EVERYDAY) return;
  engine::Node* root = loadPage(LAYOUT_EVERYDAY);
  if (!root) return;
  wireRecharge(engine::findByTag(root, TAG_EVERYDAY_RECHARGE));
  std::vector<numberedEntry> lines;
  // Entries that are not tables are left out, because the row code reads its fields from them.
  for (const numberedEntry& e : numberedEntries(reply, EVERYDAY_LINE))
    if (e.value->isTable()) lines.push_back(e);
  fillList(engine::findByTag<engine::ListView>(root, TAG_LIST), engine::findByTag<engine::Widget>(root, TAG_LINE),
           lines, [this](engine::Widget* row, const numberedEntry& e, std::size_t) {
             const Value& line = *e.value;
             // The number is copied for the purchase callback, which outlives this entry; the
             // request carries the number from the key, not the row's position.
             const long n = e.number;
             setText(row, TAG_LINE_TITLE, "限购" + std::to_string(n));
             setText(row, TAG_PRICE, line["needgold"].asString("0"));
             const std::vector<const Value*> rewards = rewardsOf(line, EVERYDAY_REWARDS);
             for (std::size_t k = 0; k < EVERYDAY_REWARDS; ++k)
               fillRewardCell(rewardCell::inFrame(row, REWARD_TOUCHES[k], REWARD_PICTURES[k]), rewards[k]);
             engine::Widget* buy = engine::findByTag<engine::Widget>(row, TAG_BUY);
             // An action is added even when the row has no buy button, with null for button and
             // caption, so that list positions keep step with the rows.
             everydaygetlist.push_back(offerAction::make(buy, buy ? engine::findByTag(buy, TAG_CAPTION) : nullptr,
                                                         offerKind::dailyPurchase, line["enable"],
                                                         [n] { sendLimitBuyGet(n); }));
           });
}

// Lines count from 1 and the vector from 0, so idx 2 marks position 1. There is no test of `tag`:
// with another page loaded the list is empty and the size test ends the call.
void activityLayer::onLimitBuyGet(const Value& reply) {
  const std::optional<long> n = lineOf(reply["idx"]);
  // The test for less than 1 matters for 0, which would pass the size test and then index position
  // -1.
  if (!n || *n < 1 || static_cast<std::size_t>(*n) > everydaygetlist.size()) return;
  markLine(everydaygetlist[static_cast<std::size_t>(*n - 1)], reply["enable"]);
}

// ---- The month card

void activityLayer::onMonthCard(const Value& reply) {
  // The form is settled first, because a brief reply handed to the page builder would redraw the
  // page from fields it does not carry.
  if (formOf(reply, {"enable"}) == replyForm::brief) {
    markLine(monthget, reply["enable"]);
    return;
  }
  onPageMonth(reply);
}

void activityLayer::onPageMonth(const Value& reply) {
  if (tag != TAG_MONTH) return;
  engine::Node* root = loadPage(LAYOUT_MONTH);
  if (!root) return;
  setText(root, TAG_MONTH_DAYS, reply.has("remain") ? reply["remain"].asString("0") : "0");
  const std::vector<const Value*> rewards = rewardsOf(reply, 3);
  for (std::size_t k = 0; k < 3; ++k)
    fillRewardCell(rewardCell::inFrame(root, MONTH_TOUCHES[k], MONTH_PICTURES[k], MONTH_COUNTS[k]), rewards[k]);
  engine::Widget* claim = engine::findByTag<engine::Widget>(root, TAG_MONTH_CLAIM);
  // Replaces the action that loadPage has just reset; later brief replies reach the claim button
  // through it.
  monthget = offerAction::make(claim, claim ? engine::findByTag(claim, TAG_CAPTION) : nullptr, offerKind::claim,
                               reply["enable"], [] { sendMonthCardGet(); });
  wireRecharge(engine::findByTag(root, TAG_MONTH_RECHARGE));
}

// ---- The VIP welfare

void activityLayer::onVipWelfare(const Value& reply) {
  if (formOf(reply, {"kind", "enable"}) == replyForm::brief) {
    const std::optional<long> n = lineOf(reply["kind"]);
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > vipgetlist.size()) return;
    markLine(vipgetlist[static_cast<std::size_t>(*n - 1)], reply["enable"]);
    return;
  }
  onPageVip(reply);
}

float activityLayer::vipListOffset(long n, float viewHeight, float innerHeight) {
  // The offset is zero or negative. A view of 400 over lines of 1280 gives -880 for the top; lines
  // shorter than the view would give a positive value, which is cut to 0.
  const float top = std::min(0.0f, viewHeight - innerHeight);
  if (n <= 2) return top;
  return std::min(0.0f, top + VIP_LINE_HEIGHT * static_cast<float>(n - 2));
}

void activityLayer::onPageVip(const Value& reply) {
  if (tag != TAG_VIP) return;
  engine::Node* root = loadPage(LAYOUT_VIP);
  if (!root) return;
  wireRecharge(engine::findByTag(root, TAG_VIP_RECHARGE));
  // The lines from 1 on, up to the first number missing ("line01" after "line1" is no new line).
  std::vector<numberedEntry> lines;
  for (const numberedEntry& e : numberedEntries(reply, VIP_LINE)) {
    if (e.number <= static_cast<long>(lines.size())) continue;
    if (e.number != static_cast<long>(lines.size()) + 1 || !e.value->isTable()) break;
    lines.push_back(e);
  }
  // 0 stands for no claimable line, which vipListOffset turns into the top of the list.
  long firstClaimable = 0;
  auto* list = engine::findByTag<engine::ListView>(root, TAG_LIST);
  fillList(list, engine::findByTag<engine::Widget>(root, TAG_LINE), lines,
           [this, &firstClaimable](engine::Widget* row, const numberedEntry& e, std::size_t) {
             const Value& line = *e.value;
             const long n = e.number;
             setText(row, TAG_LINE_TITLE, "VIP " + line["vip"].asString("0"));
             const std::vector<const Value*> rewards = rewardsOf(line, VIP_REWARDS);
             for (std::size_t k = 0; k < VIP_REWARDS; ++k)
               fillRewardCell(rewardCell::inFrame(row, REWARD_TOUCHES[k], REWARD_PICTURES[k]), rewards[k]);
             engine::Widget* claim = engine::findByTag<engine::Widget>(row, TAG_VIP_CLAIM);
             auto action = offerAction::make(claim, claim ? engine::findByTag(claim, TAG_CAPTION) : nullptr,
                                             offerKind::claim, line["enable"], [n] { sendVipWelfareGet(n); });
             // The status must be read before the action is moved into the list, which leaves the
             // local pointer empty. The test for 0 keeps the first claimable line and ignores
             // later ones.
             if (firstClaimable == 0 && action->status() == offerStatus::can) firstClaimable = n;
             vipgetlist.push_back(std::move(action));
           });
  if (list) {
    // The rows are laid out first, so that the inner height read next already includes them.
    list->doLayout();
    list->setContentOffset(engine::Vec2(0, vipListOffset(firstClaimable, list->getContentSize().height,
                                                         list->getInnerContainerSize().height)));
  }
}

// ---- The gift code

void activityLayer::onPageCdkey() {
  engine::Node* root = loadPage(LAYOUT_CDKEY);
  if (!root) return;
  addEditBox(engine::findByTag(root, TAG_CDKEY_INPUT_BG));
  touchButton::attach(engine::findByTag(root, TAG_CDKEY_CONFIRM), [this](engine::Widget*, int) {
    // The field is looked up at the press through the weak reference, so a field that has gone
    // means that nothing is sent.
    engine::TextField* field = editBox.get();
    if (!field) return;
    // The input keeps its text either way.
    if (std::optional<std::string> tip = sendCdkey(field->getString())) showTip(*tip);
  });
}

void activityLayer::addEditBox(engine::Node* background) {
  if (!background) return;
  const engine::Size area = background->getContentSize();
  engine::Ref<engine::TextField> field = engine::TextField::create(CDKEY_PLACEHOLDER, CDKEY_FONT, CDKEY_FONT_SIZE);
  // Sizing by the text is switched off before the size is set, otherwise the field would not keep
  // the fixed size.
  field->ignoreContentAdaptWithSize(false);
  // 24 less than the background leaves 12 on either side of the centred field: a width of 324
  // gives 300.
  field->setContentSize(engine::Size(area.width - 24, area.height));
  field->setMaxLengthEnabled(true);
  field->setMaxLength(CDKEY_MAX_BYTES);
  field->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
  field->setPosition(engine::Vec2(area.width / 2, area.height / 2));
  auto back = engine::make<engine::ImageView>();
  back->loadTexture(CDKEY_BACKGROUND);
  back->setScale9Enabled(true);
  back->ignoreContentAdaptWithSize(false);
  back->setContentSize(area);
  back->setPosition(engine::Vec2(area.width / 2, area.height / 2));
  background->addChild(back.get());
  // The listener is stored in the field itself, so a strong reference in it would keep the field
  // alive forever.
  engine::WeakRef<engine::TextField> weak(field.get());
  field->addEventListener([weak](engine::TextField*, engine::TextField::EventType type) {
    engine::TextField* f = weak.get();
    if (type == engine::TextField::EventType::DETACH_WITH_IME && f) f->setString(cdkeyAfterEditing(f->getString()));
  });
  // Added after the background picture, so that the text is drawn over it.
  background->addChild(field.get());
  editBox = field.get();
}

// ---- The red points

void activityLayer::onRedPoints(const Value&) {
  // The main scene has stored them already.
  onRefreshRedpoint();
}
