#include "app/scenes/layer/lantern/registLayer.h"

#include <algorithm>
#include <string>

#include "app/common/cmd.h"
#include "app/data/playerData.h"
#include "app/scenes/offerRequests.h"
#include "app/ui/labelClock.h"
#include "app/ui/rewardCells.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// A day number or a count from the server as a whole number, 0 for anything else.
long wholeOf(const Value& v) {
  if (!v.isNumber() && !v.isString()) return 0;
  const double n = v.asNumber(0);
  if (n != static_cast<double>(static_cast<long>(n))) return 0;
  return static_cast<long>(n);
}

long clampDay(long n) {
  return std::clamp(n, 0L, registLayer::DAYS);
}

}  // namespace

registLayer::registLayer() : popupLayer(NAME, LAYOUT, "regist") {
  onReply(CMD_REGIST_LIST, &registLayer::onRegistList);
  onReply(CMD_REGIST_IDX, &registLayer::onRegistIdx);
  // The calendar waits for its list.
  layout->setVisible(false);
  sendRegistList();
}

engine::Node* registLayer::dayCell(long n) const {
  if (n < 1 || n > DAYS) return nullptr;
  return widget<engine::Node>(FIRST_DAY + DAY_STEP * static_cast<int>(n - 1));
}

void registLayer::onRegistList(const Value& reply) {
  playerData::getInstance().setRegistList(reply);
  onUpdate();
}

void registLayer::onUpdate() {
  const Value& list = playerData::getInstance().registList;
  layout->setVisible(true);

  // The clock: one per screen, set again by every list.
  if (labelClock* c = clock.get()) {
    c->updateTime(list["FreeRemain"]);
  } else {
    auto made = engine::make<labelClock>(list["FreeRemain"], CLOCK_X, CLOCK_Y);
    layout->addChild(made.get());
    clock = made.get();
  }
  // The time left shows at once, not only from the clock's first tick.
  clock.get()->setString(labelClock::format(clock.get()->getRemaining()));
  if (engine::Node* effect = widget<engine::Node>(TAG_STAMP_EFFECT)) effect->setVisible(false);

  // The days in order.
  const bool hasTotal = list.has("TotalCount");
  const long total = wholeOf(list["TotalCount"]);
  for (long n = 1; n <= DAYS; ++n) {
    engine::Node* cell = dayCell(n);
    if (!cell) continue;
    const Value& day = list.get(static_cast<double>(n));
    rewardCell reward = rewardCell::ofItemCell(cell);
    reward.shown = {static_cast<engine::Node*>(reward.touch), static_cast<engine::Node*>(reward.picture)};  // the day's cell stays, with its stamp and marker
    reward.effectOn = nullptr;  // no quality effect on the calendar
    fillRewardCell(reward, day.isTable() ? &day : nullptr);
    const long vip = day.isTable() ? wholeOf(day["vip"]) : 0;
    engine::Node* vipPicture = engine::findByTag(cell, TAG_VIP_PICTURE);
    engine::Node* vipText = engine::findByTag(cell, TAG_VIP_TEXT);
    if (vipPicture) vipPicture->setVisible(vip != 0);
    if (vipText) vipText->setVisible(vip != 0);
    if (auto* t = dynamic_cast<engine::Text*>(vipText); t && vip != 0)
      t->setString("VIP" + day["vip"].asString("") + "双倍");
    if (hasTotal)
      if (engine::Node* signedStamp = engine::findByTag(cell, TAG_SIGNED)) signedStamp->setVisible(n <= total);
  }

  // The sign-in button: one action, pointed at the stored CanRegist by every list.
  if (!action) {
    action = offerAction::make(widget<engine::Widget>(TAG_SIGN_IN), nullptr, offerKind::claim, list["CanRegist"],
                               [] { sendRegistClick(); });
  }
  setCanRegist(list["CanRegist"]);
}

void registLayer::setCanRegist(const Value& can) {
  // Only 1 opens the button; nothing else (0, 2, a text) can be pressed.
  const Value open = Value(can.flag() ? 1 : 0);
  if (action) action->retarget(open, [] { sendRegistClick(); }, false);
  if (engine::Node* red = widget<engine::Node>(TAG_SIGN_IN_RED)) red->setVisible(can.flag());
}

void registLayer::showStampsTo(long last) {
  for (long n = 1; n <= DAYS; ++n)
    if (engine::Node* cell = dayCell(n))
      if (engine::Node* signedStamp = engine::findByTag(cell, TAG_SIGNED)) signedStamp->setVisible(n <= last);
}

void registLayer::onRegistIdx(const Value& reply) {
  Value& list = playerData::getInstance().registList;
  if (reply.has("TotalCount")) {
    list.set("TotalCount", reply["TotalCount"]);
    if (auto* total = widget<engine::Text>(TAG_TOTAL))
      total->setString("累计签到 " + reply["TotalCount"].asString("") + " 天");
  }
  if (reply.has("CanRegist") && !(reply["CanRegist"] == list["CanRegist"])) list.set("CanRegist", reply["CanRegist"]);
  // The answer ends the press either way; the button follows the stored CanRegist.
  setCanRegist(list["CanRegist"]);

  // The day just granted; without one, the days signed so far.
  const long n = clampDay(reply.has("grantIdx") ? wholeOf(reply["grantIdx"]) : wholeOf(list["TotalCount"]));
  engine::Node* effect = widget<engine::Node>(TAG_STAMP_EFFECT);
  engine::Node* cell = dayCell(n);
  engine::Node* signedStamp = cell ? engine::findByTag(cell, TAG_SIGNED) : nullptr;
  if (wholeOf(reply["effect"]) == 1 && signedStamp && effect && effect->getParent() && signedStamp->getParent()) {
    const engine::Vec2 at = signedStamp->getParent()->convertToWorldSpace(signedStamp->getPosition());
    effect->setPosition(effect->getParent()->convertToNodeSpace(at));
    effect->setVisible(true);
    if (engine::Timeline* timeline = engine::Timeline::of(layout)) timeline->gotoFrameAndPlay(0, false);
    showStampsTo(n - 1);
  } else {
    showStampsTo(n);
  }
}
