// The offer screens of the hall's lanterns over the scripted area server: the first-recharge gift,
// the limited purchase and the seven-day gift (one selected line of seven, statuses stored from the
// short replies) and the sign-in calendar with its stamps, its one clock and its animation.
#include <gtest/gtest.h>

#include "../OfferScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/lantern/firstLayer.h"
#include "app/scenes/layer/lantern/limitLayer.h"
#include "app/scenes/layer/lantern/registLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "app/ui/labelClock.h"
#include "app/ui/screenKit.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::Msg;
using namespace std::string_literals;

// `more` goes in verbatim before the closing brace, so it has to begin with its own comma. For
// example, reward(1, 1, ",level=26") ends in "Count=1,level=26}".
std::string reward(int id, int count = 1, const std::string& more = "") {
  return "{ItemID=" + std::to_string(id) + ",ImageIdx=101,bordercolor=3,Count=" + std::to_string(count) +
         more + "}";
}

// Seven lines of the given statuses, line n with n rewards' worth (up to four) and a price of 10 n.
std::string sevenLines(const std::vector<int>& statuses) {
  // FreeRemain is ready-made text here, which the offer screens show as it stands. In the sign-in
  // list the same field is a number that feeds a clock.
  std::string body = "{FreeRemain='2天13小时'";
  // The number of lines follows the number of statuses, so a shorter list leaves the last tiers
  // out of the reply altogether instead of giving them status 0.
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    body += ",line" + std::to_string(n) + "={enable=" + std::to_string(statuses[i]) +
            ",gold=" + std::to_string(10 * n);
    for (int k = 1; k <= std::min(n, 4); ++k)
      body += ",item" + std::to_string(k) + "=" + reward(100 * n + k, k);
    body += "}";
  }
  return body + "}";
}

using LanternOffersTest = screentest::OfferScreenFixture;

// ---- The first recharge

TEST_F(LanternOffersTest, TheFirstRechargeIsDrawnFromItsFullReplyAndClaimedOnce) {
  // Follows one screen through its statuses: 0 not reached, 1 claimable, 2 claimed. The same short
  // reply is sent before and after the full one, since its effect depends on whether the screen
  // has been drawn.
  firstLayer* first = open<firstLayer>();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RECHARGE_FIRST, "{}"}}));
  EXPECT_EQ(guideLog.front(), "layer firstLayer");
  // A short reply before the full one changes nothing.
  deliver(CMD_RECHARGE_FIRST, "{enable=2}");
  EXPECT_FALSE(first->isDrawn());
  EXPECT_FALSE(first->getLayout()->isVisible());

  // Only the first reward has a level, and the second has a count other than one, so the quality
  // effect and the count text can each be tied to their own cell.
  deliver(CMD_RECHARGE_FIRST, "{enable=0,item1=" + reward(1, 1, ",level=26") + ",item2=" + reward(2, 20) +
                                  ",item3=" + reward(3) + "}");
  ASSERT_TRUE(first->isDrawn());
  EXPECT_TRUE(first->getLayout()->isVisible());
  // REWARD_CELLS counts from zero while the reply's items count from one: index 2 is item3, and
  // index 3 has no item4 to show and must be hidden.
  EXPECT_TRUE(visible(first->getLayout(), firstLayer::REWARD_CELLS[2]));
  EXPECT_FALSE(visible(first->getLayout(), firstLayer::REWARD_CELLS[3]));
  EXPECT_EQ(text(first->widget<engine::Node>(firstLayer::REWARD_CELLS[1]), itemCell::COUNT), "x20");
  // The reward with a level carries the quality effect.
  EXPECT_NE(
      engine::findByTag(first->widget<engine::Node>(firstLayer::REWARD_CELLS[0]), ITEM_PARTICLE_GLOW_TAG),
      nullptr);
  EXPECT_EQ(first->getAction()->caption(), "未达成");
  // With status 0 a press on the claim button must not reach the server.
  press(first->getLayout(), firstLayer::TAG_CLAIM);
  EXPECT_EQ(sent(), std::vector<Msg>{});

  // A later full reply (claimable now) points the same button at the new status; a double tap claims once.
  deliver(CMD_RECHARGE_FIRST, "{enable=1,item1=" + reward(1) + "}");
  EXPECT_EQ(first->getAction()->caption(), "领 取");
  // This reply has a single item, so the second cell, filled by the earlier reply, must be hidden
  // again and not keep its old reward.
  EXPECT_FALSE(visible(first->getLayout(), firstLayer::REWARD_CELLS[1]));
  press(first->getLayout(), firstLayer::TAG_CLAIM);
  // No answer has arrived between the two presses, so the second one must be swallowed. Otherwise
  // the gift would be requested twice.
  press(first->getLayout(), firstLayer::TAG_CLAIM);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RECHARGE_FIRST_GET, "{}"}}));
  // The body that was ignored before drawing now settles the pending claim: the caption changes
  // and the button is disabled.
  deliver(CMD_RECHARGE_FIRST, "{enable=2}");
  EXPECT_EQ(first->getAction()->caption(), "已领取");
  EXPECT_FALSE(first->getAction()->button()->isEnabled());

  // The detail request is built from the reward in the cell, its ItemID and its count, and not
  // from the cell's position.
  tap(first->widget<engine::Node>(firstLayer::REWARD_CELLS[0]), itemCell::FRAME);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=1,count=1}"}}));
}

TEST_F(LanternOffersTest, TheFirstRechargesButtonsOpenTheRechargeScreenOrClose) {
  firstLayer* first = open<firstLayer>();
  deliver(CMD_RECHARGE_FIRST, "{enable=0,item1=" + reward(1) + "}");
  // The button takes the layer off its parent. The held reference keeps the object alive, so that
  // getParent() can still be read afterwards.
  engine::Ref<firstLayer> held(first);
  press(first->getLayout(), firstLayer::TAG_RECHARGE);
  EXPECT_EQ(recharges, 1);
  EXPECT_EQ(first->getParent(), nullptr);

  firstLayer* again = open<firstLayer>();
  engine::Ref<firstLayer> heldAgain(again);
  press(again->getLayout(), firstLayer::TAG_CLOSE);
  EXPECT_EQ(again->getParent(), nullptr);
  // The count is still 1 from the first half, which shows that closing does not also open the
  // recharge screen.
  EXPECT_EQ(recharges, 1);
}

// ---- The limited purchase and the seven-day gift

TEST_F(LanternOffersTest, TheLimitedPurchaseOpensOnTheFirstOpenTierOrOnTierOne) {
  // Status 2 is bought, 1 can be bought and 0 is not open yet. The first 1 stands at the third
  // place, so the screen opens on tier 3 and not on the first tier of the list.
  limitLayer* limit = openWith<limitLayer>(sevenLines({2, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(guideLog.front(), "layer limitLayer");
  EXPECT_EQ(limit->getSelected(), 3);
  EXPECT_EQ(limit->getAction()->caption(), "购 买");
  EXPECT_FALSE(visible(limit->getLayout(), TAG_HELP));
  EXPECT_EQ(text(limit->getLayout(), limitLayer::TAG_REMAIN), "2天13小时");
  EXPECT_EQ(limit->widget<engine::Node>(limitLayer::TAG_HIGHLIGHT)->getPosition(),
            limit->lineNode(3)->getPosition());
  // Tier 3's three rewards, the fourth cell hidden.
  EXPECT_TRUE(visible(limit->getLayout(), lineOfferLayer::REWARD_CELLS[2]));
  EXPECT_FALSE(visible(limit->getLayout(), lineOfferLayer::REWARD_CELLS[3]));
  EXPECT_EQ(text(limit->widget<engine::Node>(lineOfferLayer::REWARD_CELLS[2]), itemCell::COUNT), "x3");
  // The tiers: "第n重", the price, the stamp by the status (grey once bought, none before it can be).
  struct tier {
    long n;
    const char* label;
    const char* price;
    bool stamp;
    const char* stampText;
    bool grey;
  };
  // One tier of each status: tier 1 has 2, tier 3 has 1 and tier 4 has 0. The stamp's text is
  // compared only where the stamp shows, but its tint is read for all three, so a hidden stamp
  // must not be grey either.
  for (const tier& t :
       {tier{1, "第1重", "10", true, "已购买", true}, tier{3, "第3重", "30", true, "可购买", false},
        tier{4, "第4重", "40", false, "", false}}) {
    engine::Node* node = limit->lineNode(t.n);
    EXPECT_EQ(text(node, limitLayer::TAG_LINE_LABEL), t.label);
    EXPECT_EQ(text(node, limitLayer::TAG_PRICE), t.price);
    EXPECT_EQ(visible(node, limitLayer::TAG_STAMP), t.stamp) << t.n;
    if (t.stamp) {
      EXPECT_EQ(text(node, limitLayer::TAG_STAMP_TEXT), t.stampText);
    }
    const engine::Color3B tint = engine::findByTag(node, limitLayer::TAG_STAMP)->getColor();
    EXPECT_EQ(tint == (engine::Color3B{169, 169, 169}), t.grey) << t.n;
  }
  // The full reply coming by again in the opening walk leaves the screen alone.
  deliver(CMD_SEVENDAY_LIMIT_BUY, sevenLines({1, 1, 1, 1, 1, 1, 1}));
  // Had the screen been drawn anew from seven open tiers, the selection would have jumped to tier
  // 1 and that tier's stamp would read "可购买". The first-recharge screen differs: it does redraw
  // from a later full reply.
  EXPECT_EQ(limit->getSelected(), 3);
  EXPECT_EQ(text(limit->lineNode(1), limitLayer::TAG_STAMP_TEXT), "已购买");

  // No tier has status 1, so the selection falls back to tier 1. That one is already bought, and
  // the button has to say so and stay disabled.
  limitLayer* none = openWith<limitLayer>(sevenLines({2, 2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(none->getSelected(), 1);
  EXPECT_EQ(none->getAction()->caption(), "已购买");
  EXPECT_FALSE(none->getAction()->button()->isEnabled());
}

TEST_F(LanternOffersTest, ATierIsBoughtOnceAndItsShortReplyIsStoredForLaterSelections) {
  limitLayer* limit = openWith<limitLayer>(sevenLines({2, 2, 1, 1, 0, 0, 0}));
  // Reading the messages also empties the list, so the next comparison holds only what the presses
  // sent.
  sent();
  press(limit->getLayout(), lineOfferLayer::TAG_ACTION);
  press(limit->getLayout(), lineOfferLayer::TAG_ACTION);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=3}"}}));

  // A bought tier selected: its rewards, "已购买", disabled. Back on tier 3 its press is still unanswered.
  tap(limit->lineNode(1), limitLayer::TAG_LINE_BUTTON);
  EXPECT_EQ(limit->getSelected(), 1);
  EXPECT_EQ(limit->getAction()->caption(), "已购买");
  EXPECT_FALSE(limit->getAction()->button()->isEnabled());
  // Tier 1 has one reward, so the second cell, which tier 3 had filled, must be hidden on the
  // change of selection.
  EXPECT_FALSE(visible(limit->getLayout(), lineOfferLayer::REWARD_CELLS[1]));
  tap(limit->lineNode(3), limitLayer::TAG_LINE_BUTTON);
  press(limit->getLayout(), lineOfferLayer::TAG_ACTION);
  // The unanswered press belongs to the tier and survives selecting another one and coming back.
  // If a selection cleared it, the same tier could be requested twice.
  EXPECT_EQ(sent(), std::vector<Msg>{});

  // A short reply for a tier not selected marks that tier's stamp only.
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{line4={enable=2}}");
  EXPECT_EQ(text(limit->lineNode(4), limitLayer::TAG_STAMP_TEXT), "已购买");
  EXPECT_EQ(limit->getAction()->caption(), "购 买");
  EXPECT_EQ(text(limit->lineNode(3), limitLayer::TAG_STAMP_TEXT), "可购买");

  // The answer for the selected tier has to reach three places: the action button, the tier's
  // stamp and the stored reply, from which later selections are drawn.
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{line3={enable=2}}");
  EXPECT_EQ(limit->getAction()->caption(), "已购买");
  EXPECT_FALSE(limit->getAction()->button()->isEnabled());
  EXPECT_EQ(text(limit->lineNode(3), limitLayer::TAG_STAMP_TEXT), "已购买");
  EXPECT_EQ(limit->getReply()["line3"]["enable"].asInt(), 2);
  // Selecting after the short replies shows the stored statuses.
  tap(limit->lineNode(4), limitLayer::TAG_LINE_BUTTON);
  // Tier 4 was opened with status 1 and changed to 2 while tier 3 was selected, so this caption
  // can only come from the stored status.
  EXPECT_EQ(limit->getAction()->caption(), "已购买");
  // A refusal (the status as it stands) lets the tier be pressed again.
  limitLayer* other = openWith<limitLayer>(sevenLines({2, 2, 1, 0, 0, 0, 0}));
  sent();
  press(other->getLayout(), lineOfferLayer::TAG_ACTION);
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{line3={enable=1}}");
  press(other->getLayout(), lineOfferLayer::TAG_ACTION);
  // The refusal ended the press: the second one sends again.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=3}"},
                                      {CMD_SEVENDAY_LIMIT_BUY_GET, "{kind=3}"}}));
}

TEST_F(LanternOffersTest, MissingTiersStayEmptyAndCannotBeSelected) {
  // Five statuses give a reply without line6 and line7. Those two nodes are still in the layout
  // and have to cope with having no record.
  limitLayer* limit = openWith<limitLayer>(sevenLines({0, 1, 0, 0, 0}));
  EXPECT_EQ(limit->getSelected(), 2);
  EXPECT_EQ(text(limit->lineNode(6), limitLayer::TAG_LINE_LABEL), "");
  EXPECT_EQ(text(limit->lineNode(6), limitLayer::TAG_PRICE), "");
  EXPECT_FALSE(visible(limit->lineNode(7), limitLayer::TAG_STAMP));
  tap(limit->lineNode(7), limitLayer::TAG_LINE_BUTTON);
  EXPECT_EQ(limit->getSelected(), 2);
  // A short reply naming a tier that is not there, or of another form, changes nothing.
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{line7={enable=2}}");
  // Here line2 is a plain number where a record is expected. Tier 2 is the selected one, so taking
  // the 2 for a status would show at once as "已购买" on the button.
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{line2=2}");
  EXPECT_FALSE(visible(limit->lineNode(7), limitLayer::TAG_STAMP));
  EXPECT_EQ(limit->getAction()->caption(), "购 买");
}

TEST_F(LanternOffersTest, TheSevenDayGiftClaimsItsDayWithItsOwnTagsAndTexts) {
  sevendayLayer* seven = openWith<sevendayLayer>(
      "{FreeRemain='4天',line1={enable=2,item1=" + reward(1) +
      "},line2={enable=1,item1=" + reward(2, 2, ",level=30") +
      "},line3={enable=0},line4={enable=0},line5={enable=0},line6={enable=0},line7={enable=0}}");
  EXPECT_EQ(guideLog.front(), "layer sevendayLayer");
  EXPECT_EQ(seven->getSelected(), 2);
  EXPECT_EQ(text(seven->getLayout(), sevendayLayer::TAG_REMAIN), "4天");
  EXPECT_EQ(text(seven->lineNode(2), sevendayLayer::TAG_LINE_LABEL), "第2重");
  EXPECT_EQ(text(seven->lineNode(1), sevendayLayer::TAG_STAMP_TEXT), "已领取");
  EXPECT_EQ(text(seven->lineNode(2), sevendayLayer::TAG_STAMP_TEXT), "可领取");
  EXPECT_EQ(seven->widget<engine::Node>(sevendayLayer::TAG_HIGHLIGHT)->getPosition(),
            seven->lineNode(2)->getPosition());
  EXPECT_EQ(seven->getAction()->caption(), "领 取");
  // No quality effect on the seven-day gift's rewards, level or not.
  EXPECT_EQ(
      engine::findByTag(seven->widget<engine::Node>(lineOfferLayer::REWARD_CELLS[0]), ITEM_PARTICLE_GLOW_TAG),
      nullptr);
  sent();
  press(seven->getLayout(), lineOfferLayer::TAG_ACTION);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SEVENDAY_GIFT_GET, "{kind=2}"}}));
  // The limited purchase's short reply is no reply of this screen.
  deliver(CMD_SEVENDAY_LIMIT_BUY, "{line2={enable=2}}");
  EXPECT_EQ(seven->getAction()->caption(), "领 取");
  // The same body as just before, now under this screen's own message, does take effect. The
  // message number alone decides which of the two offer screens a short reply belongs to.
  deliver(CMD_SEVENDAY_GIFT, "{line2={enable=2}}");
  EXPECT_EQ(seven->getAction()->caption(), "已领取");
  EXPECT_EQ(text(seven->lineNode(2), sevendayLayer::TAG_STAMP_TEXT), "已领取");
}

// ---- The sign-in

std::string registList(int total, int can, const std::string& more = "") {
  std::string body =
      "{CanRegist=" + std::to_string(can) + ",TotalCount=" + std::to_string(total) + ",FreeRemain=3725";
  for (int n = 1; n <= 30; ++n) {
    // Three cases in one list: day 3 has vip=3, day 4 has vip=0 and the other days, marked by -1,
    // have no vip field. Zero and absent must look alike on the calendar.
    const int vip = n == 3 ? 3 : n == 4 ? 0 : -1;
    body += ",item" + std::to_string(n) + "=" +
            reward(500 + n, n, vip >= 0 ? ",vip=" + std::to_string(vip) : std::string());
  }
  return body + more + "}";
}

// Holds the sign-in screen that openRegist() opened. The helpers that look at stamps and clocks
// read it through `regist`, which is null until then, so openRegist() has to come first in each
// test.
class RegistTest : public LanternOffersTest {
 protected:
  registLayer* openRegist(const std::string& list) {
    regist = open<registLayer>();
    EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_REGIST_LIST, "{}"}}));
    deliver(CMD_REGIST_LIST, list);
    return regist;
  }
  // Collects each day whose stamp shows, not just their number, so that comparing with daysTo()
  // also catches a gap or a stamp on the wrong day.
  std::vector<long> stamped() const {
    std::vector<long> days;
    for (long n = 1; n <= registLayer::DAYS; ++n)
      if (visible(regist->dayCell(n), registLayer::TAG_SIGNED)) days.push_back(n);
    return days;
  }
  // Days 1 to `last` in order. For 0 the list is empty, meaning a calendar without stamps.
  static std::vector<long> daysTo(long last) {
    std::vector<long> days;
    for (long n = 1; n <= last; ++n) days.push_back(n);
    return days;
  }
  // Looks only at the layout's direct children, so a clock placed deeper would not be counted.
  std::size_t clocks() const {
    std::size_t count = 0;
    for (const auto& c : regist->getLayout()->getChildren())
      if (dynamic_cast<labelClock*>(c.get())) ++count;
    return count;
  }
  registLayer* regist = nullptr;
};

TEST_F(RegistTest, TheCalendarIsDrawnFromTheStoredListWithItsStampsAndVipDays) {
  openRegist(registList(5, 1));
  EXPECT_EQ(guideLog.front(), "layer registLayer");
  // The list is kept in the player data as well as on the screen, and its remaining time is also
  // copied into propData.
  EXPECT_EQ(playerData::getInstance().registList["TotalCount"].asInt(), 5);
  EXPECT_EQ(playerData::getInstance().propData["FreeRemain"].asInt(), 3725);
  EXPECT_EQ(stamped(), daysTo(5));
  EXPECT_TRUE(visible(regist->dayCell(3), registLayer::TAG_VIP_PICTURE));
  EXPECT_EQ(text(regist->dayCell(3), registLayer::TAG_VIP_TEXT), "VIP3双倍");
  for (long n : {4L, 5L}) {
    EXPECT_FALSE(visible(regist->dayCell(n), registLayer::TAG_VIP_PICTURE)) << n;
    EXPECT_FALSE(visible(regist->dayCell(n), registLayer::TAG_VIP_TEXT)) << n;
  }
  EXPECT_EQ(text(regist->dayCell(12), itemCell::COUNT), "x12");
  EXPECT_FALSE(visible(regist->getLayout(), registLayer::TAG_STAMP_EFFECT));
  ASSERT_NE(regist->getClock(), nullptr);
  EXPECT_EQ(regist->getClock()->getRemaining(), 3725);
  EXPECT_TRUE(regist->getAction()->button()->isEnabled());
  EXPECT_TRUE(visible(regist->getLayout(), registLayer::TAG_SIGN_IN_RED));

  tap(regist->dayCell(2), itemCell::FRAME);
  // Day 2 was given item 502 with count 2, so the request shows that the cell is tied to its own
  // day.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=502,count=2}"}}));
}

TEST_F(RegistTest, ASignInPlaysTheStampOverTheDayGrantedAndClosesTheButton) {
  openRegist(registList(5, 1));
  press(regist->getLayout(), registLayer::TAG_SIGN_IN);
  press(regist->getLayout(), registLayer::TAG_SIGN_IN);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_REGIST_CLICK, "{}"}}));

  // With effect=1 the stamp of the granted day is left to the animation: the total already reads 6
  // while only days 1 to 5 carry a stamp.
  deliver(CMD_REGIST_IDX, "{TotalCount=6,CanRegist=0,grantIdx=6,effect=1}");
  EXPECT_EQ(text(regist->getLayout(), registLayer::TAG_TOTAL), "累计签到 6 天");
  EXPECT_EQ(stamped(), daysTo(5));
  engine::Node* effect = regist->widget<engine::Node>(registLayer::TAG_STAMP_EFFECT);
  ASSERT_TRUE(effect->isVisible());
  engine::Node* dayStamp = engine::findByTag(regist->dayCell(6), registLayer::TAG_SIGNED);
  // The day's stamp and the effect hang under different parents, so their own positions can't be
  // compared. Both are turned into world coordinates first, with a small tolerance for rounding.
  const engine::Vec2 over = dayStamp->getParent()->convertToWorldSpace(dayStamp->getPosition());
  const engine::Vec2 at = effect->getParent()->convertToWorldSpace(effect->getPosition());
  EXPECT_NEAR(at.x, over.x, 0.01);
  EXPECT_NEAR(at.y, over.y, 0.01);
  EXPECT_TRUE(engine::Timeline::of(regist->getLayout())->isPlaying());
  EXPECT_FALSE(regist->getAction()->button()->isEnabled());
  EXPECT_FALSE(visible(regist->getLayout(), registLayer::TAG_SIGN_IN_RED));
  // The answer also updates the stored list, so the player data no longer says that a sign-in is
  // open.
  EXPECT_EQ(playerData::getInstance().registList["CanRegist"].asInt(), 0);
  press(regist->getLayout(), registLayer::TAG_SIGN_IN);
  EXPECT_EQ(sent(), std::vector<Msg>{});

  // Without the animation the stamps go up to the day granted.
  deliver(CMD_REGIST_IDX, "{TotalCount=7,CanRegist=0,grantIdx=7,effect=0}");
  // Day 6, left to the animation by the previous answer, is stamped here together with day 7.
  EXPECT_EQ(stamped(), daysTo(7));
}

TEST_F(RegistTest, AMissingGrantIdxIsTakenFromTheTotalAndHeldToTheCalendar) {
  openRegist(registList(5, 0));
  EXPECT_FALSE(regist->getAction()->button()->isEnabled());
  EXPECT_FALSE(visible(regist->getLayout(), registLayer::TAG_SIGN_IN_RED));
  struct Case {
    const char* reply;
    long stampsTo;
  };
  // Without grantIdx the total of 8 is the day granted, and effect=1 holds its stamp back, which
  // leaves 7. A grantIdx of 99 is cut to 30 and -2 is raised to 0. The text 'x' counts as 0 and
  // does not fall back to the total of 9. The replies go to one screen in turn, so the drop from
  // 30 to 0 shows that stamps are also taken off.
  for (const Case& c :
       {Case{"{TotalCount=8,CanRegist=0,effect=1}", 7}, Case{"{TotalCount=9,CanRegist=0,grantIdx=99}", 30},
        Case{"{TotalCount=9,CanRegist=0,grantIdx=-2,effect=1}", 0},
        Case{"{TotalCount=9,CanRegist=0,grantIdx='x'}", 0}}) {
    deliver(CMD_REGIST_IDX, c.reply);
    EXPECT_EQ(stamped(), daysTo(c.stampsTo)) << c.reply;
  }
  // CanRegist 1 from the answer opens the button again.
  deliver(CMD_REGIST_IDX, "{TotalCount=9,CanRegist=1,grantIdx=9}");
  EXPECT_TRUE(regist->getAction()->button()->isEnabled());
  EXPECT_TRUE(visible(regist->getLayout(), registLayer::TAG_SIGN_IN_RED));
}

TEST_F(RegistTest, ASecondListRedrawsWithTheOneClock) {
  openRegist(registList(5, 1));
  // This list has no items and smaller numbers. The stamps must shrink from five to two, and the
  // clock must restart at 60 without a second one being left beside it.
  deliver(CMD_REGIST_LIST, "{CanRegist=0,TotalCount=2,FreeRemain=60}");
  EXPECT_EQ(clocks(), 1u);
  EXPECT_EQ(regist->getClock()->getRemaining(), 60);
  EXPECT_EQ(stamped(), daysTo(2));
  EXPECT_FALSE(regist->getAction()->button()->isEnabled());
  // The days kept from the first list stay drawn.
  EXPECT_EQ(text(regist->dayCell(3), registLayer::TAG_VIP_TEXT), "VIP3双倍");
}

}  // namespace
