// The activity screen over the scripted area server: the page requests of the tabs, the daily buy,
// the month card and the VIP welfare drawn from their full replies and marked by their short ones,
// pending claims, the VIP list's offset, the gift code page, the recharge buttons and the red points.
#include "app/scenes/layer/activity/activityLayer.h"

#include <gtest/gtest.h>

#include "OfferScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

using screentest::Msg;
using namespace std::string_literals;

std::string reward(int id, int count = 1) {
  return "{ItemID=" + std::to_string(id) + ",ImageIdx=101,bordercolor=3,Count=" + std::to_string(count) + "}";
}

// Twelve VIP lines, line n for VIP n, the ones in `claimable` of status 1, those below of status 2.
std::string vipLines(int count, int firstClaimable) {
  std::string body = "{";
  for (int n = 1; n <= count; ++n) {
    const int enable = n < firstClaimable ? 2 : n == firstClaimable ? 1 : 0;
    body += "line" + std::to_string(n) + "={vip=" + std::to_string(n) + ",enable=" + std::to_string(enable) +
            ",item1=" + reward(6000 + n) + "},";
  }
  return body + "}";
}

// The recharge screen is another's: a plain screen stands in for it.
class ActivityTest : public screentest::OfferScreenFixture {
 protected:
  activityLayer* openOn(int page) {
    activity = open<activityLayer>(static_cast<engine::Node*>(stage), Value(page));
    return activity;
  }
  std::vector<engine::Node*> rows() const {
    std::vector<engine::Node*> out;
    if (engine::ListView* list = activity->getList())
      for (const auto& item : list->getItems()) out.push_back(item.get());
    return out;
  }
  std::vector<std::string> captions(const std::vector<std::shared_ptr<offerAction>>& actions) const {
    std::vector<std::string> out;
    for (const auto& a : actions) out.push_back(a->caption());
    return out;
  }

  activityLayer* activity = nullptr;
};

TEST_F(ActivityTest, OpeningOnTheDailyPageAsksForItAndEachTabAsksForItsOwn) {
  openOn(TAG_EVERYDAY);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_LIMIT_BUY, "{}"}}));
  EXPECT_EQ(guideLog.front(), "layer activityLayer");
  EXPECT_EQ(activity->getForm(), screenForm::popup);

  const std::pair<int, Msg> tabs[] = {{activityLayer::TAG_TAB_MONTH, {CMD_MONTH_CARD, "{}"}},
                                      {activityLayer::TAG_TAB_VIP, {CMD_VIP_WELFARE, "{}"}},
                                      {activityLayer::TAG_TAB_EVERYDAY, {CMD_LIMIT_BUY, "{}"}}};
  for (const auto& [tab, msg] : tabs) {
    press(activity->getLayout(), tab);
    EXPECT_EQ(sent(), std::vector<Msg>{msg});
  }
  EXPECT_EQ(engine::findByTag(activity->getLayout(), activityLayer::TAG_TAB_MONTH)->getName(), "4");
  // The gift code page is drawn at once and asks for nothing.
  press(activity->getLayout(), activityLayer::TAG_TAB_CDKEY);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_NE(activity->getEditBox(), nullptr);
}

TEST_F(ActivityTest, TheDailyBuyDrawsItsLinesAndMarksOnlyTheLineBought) {
  openOn(TAG_EVERYDAY);
  sent();
  deliver(CMD_LIMIT_BUY, "{line1={enable=1,needgold=60," + "item1="s + reward(1, 5) + ",item2=" + reward(2) +
                             "},line2={enable=1,needgold=120,item1=" + reward(3) + ",item2=" + reward(4) +
                             ",item3=" + reward(5, 2) + "},line3={enable=0,needgold=300,item1=" + reward(6) +
                             "},line4={enable=1,needgold=1,item1=" + reward(7) + "},lineX=3}");
  const std::vector<engine::Node*> r = rows();
  ASSERT_EQ(r.size(), 3u);  // line4 and lineX are no lines of the daily buy
  EXPECT_EQ(text(r[0], activityLayer::TAG_LINE_TITLE), "限购1");
  EXPECT_EQ(text(r[1], activityLayer::TAG_PRICE), "120");
  // Two rewards: the third cell hidden, the counts by the count rule.
  EXPECT_TRUE(visible(r[0], activityLayer::REWARD_TOUCHES[1]));
  EXPECT_FALSE(visible(r[0], activityLayer::REWARD_TOUCHES[2]));
  EXPECT_FALSE(engine::findByTag(r[0], activityLayer::REWARD_PICTURES[2])->getParent()->isVisible());
  EXPECT_EQ(text(engine::findByTag(r[0], activityLayer::REWARD_PICTURES[0])->getParent(), 124), "x5");
  EXPECT_EQ(text(engine::findByTag(r[0], activityLayer::REWARD_PICTURES[1])->getParent(), 124), "");
  EXPECT_EQ(captions(activity->getEverydayActions()), (std::vector<std::string>{"购 买", "购 买", "已购买"}));

  // A bought line does nothing; line 2 is bought once for a double tap.
  press(r[2], activityLayer::TAG_BUY);
  press(r[1], activityLayer::TAG_BUY);
  press(r[1], activityLayer::TAG_BUY);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_LIMIT_BUY_GET, "{kind=2}"}}));
  deliver(CMD_LIMIT_BUY_GET, "{idx=2,enable=0}");
  EXPECT_EQ(captions(activity->getEverydayActions()),
            (std::vector<std::string>{"购 买", "已购买", "已购买"}));
  EXPECT_FALSE(activity->getEverydayActions()[1]->button()->isEnabled());

  // A reward cell asks for its item's detail.
  tap(r[0], activityLayer::REWARD_TOUCHES[0]);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_ITEM_DETAIL, "{ItemID=1,count=5}"}}));
}

TEST_F(ActivityTest, TheMonthCardFollowsItsStatusAndOnlyTheShortReplyMarksIt) {
  openOn(TAG_MONTH);
  struct Case {
    const char* enable;
    const char* caption;
    bool enabled;
  };
  for (const Case& c : {Case{"0", "未达成", false}, Case{"2", "已领取", false}, Case{"1", "领 取", true}}) {
    sent();
    deliver(CMD_MONTH_CARD, "{remain=27,enable="s + c.enable + ",item1=" + reward(1, 100) +
                                ",item2=" + reward(2) + ",item3=" + reward(3) + "}");
    ASSERT_NE(activity->getMonthAction(), nullptr);
    EXPECT_EQ(activity->getMonthAction()->caption(), c.caption);
    EXPECT_EQ(activity->getMonthAction()->button()->isEnabled(), c.enabled);
    press(activity->getPage(), activityLayer::TAG_MONTH_CLAIM);
    press(activity->getPage(), activityLayer::TAG_MONTH_CLAIM);
    const std::vector<Msg> claims =
        c.enabled ? std::vector<Msg>{{CMD_MONTH_CARD_GET, "{}"}} : std::vector<Msg>{};
    EXPECT_EQ(sent(), claims);
  }
  EXPECT_EQ(text(activity->getPage(), activityLayer::TAG_MONTH_DAYS), "27");
  engine::Node* page = activity->getPage();
  deliver(CMD_MONTH_CARD, "{enable=2}");
  EXPECT_EQ(activity->getPage(), page);  // not redrawn
  EXPECT_EQ(activity->getMonthAction()->caption(), "已领取");
  EXPECT_FALSE(activity->getMonthAction()->button()->isEnabled());

  // Without `remain` the days show 0.
  deliver(CMD_MONTH_CARD, "{enable=0,item1=" + reward(1) + "}");
  EXPECT_EQ(text(activity->getPage(), activityLayer::TAG_MONTH_DAYS), "0");
  EXPECT_FALSE(visible(activity->getPage(), activityLayer::MONTH_TOUCHES[1]));
}

TEST_F(ActivityTest, AReplyForAPageThatDoesNotShowChangesNothing) {
  openOn(TAG_VIP);
  deliver(CMD_VIP_WELFARE, vipLines(3, 1));
  engine::Node* page = activity->getPage();
  deliver(CMD_MONTH_CARD, "{enable=2}");
  deliver(CMD_LIMIT_BUY_GET, "{idx=1,enable=0}");
  // A slow full reply of a page left behind does not draw over the page asked for last.
  deliver(CMD_LIMIT_BUY, "{line1={enable=1,needgold=60}}");
  deliver(CMD_MONTH_CARD, "{remain=3,enable=1}");
  EXPECT_EQ(activity->getPage(), page);
  EXPECT_EQ(captions(activity->getVipActions()), (std::vector<std::string>{"领 取", "未达成", "未达成"}));
  EXPECT_EQ(activity->getMonthAction(), nullptr);
}

TEST_F(ActivityTest, TheVipLinesComeInNumberOrderToTheFirstGapAndAShortReplyMarksOne) {
  openOn(TAG_VIP);
  sent();
  deliver(CMD_VIP_WELFARE, vipLines(12, 3));
  std::vector<engine::Node*> r = rows();
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(text(r[8], activityLayer::TAG_LINE_TITLE), "VIP 9");
  EXPECT_EQ(text(r[9], activityLayer::TAG_LINE_TITLE), "VIP 10");
  EXPECT_FALSE(visible(r[0], activityLayer::REWARD_TOUCHES[1]));
  EXPECT_FALSE(visible(r[0], activityLayer::REWARD_TOUCHES[3]));

  press(r[2], activityLayer::TAG_VIP_CLAIM);
  press(r[2], activityLayer::TAG_VIP_CLAIM);
  press(r[3], activityLayer::TAG_VIP_CLAIM);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_VIP_WELFARE_GET, "{kind=3}"}}));
  deliver(CMD_VIP_WELFARE, "{kind=3,enable=2}");
  const std::vector<std::string> c = captions(activity->getVipActions());
  EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + 5),
            (std::vector<std::string>{"已领取", "已领取", "已领取", "未达成", "未达成"}));

  // A full reply of two lines draws; lines after a gap are not listed.
  deliver(CMD_VIP_WELFARE, "{line1={vip=1,enable=1},line2={vip=2,enable=0}}");
  EXPECT_EQ(rows().size(), 2u);
  deliver(CMD_VIP_WELFARE, "{line1={vip=1,enable=1},line2={vip=2,enable=0},line4={vip=4,enable=1}}");
  EXPECT_EQ(rows().size(), 2u);

  // The tab of the page that shows asks again, and the answer draws the page anew.
  activity->getPage()->setName("drawn before");
  press(activity->getLayout(), activityLayer::TAG_TAB_VIP);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_VIP_WELFARE, "{}"}}));
  deliver(CMD_VIP_WELFARE, vipLines(3, 1));
  EXPECT_NE(activity->getPage()->getName(), "drawn before");
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(ActivityTest, TheVipListOpensWithTheLineBeforeTheFirstClaimableAtTheTop) {
  // A view of 460 over twelve lines of 128: the top is at 460 - 1536.
  struct Case {
    long n;
    float offset;
  };
  const float top = 460 - 12 * 128;
  for (const Case& c :
       {Case{0, top}, Case{1, top}, Case{2, top}, Case{3, top + 128}, Case{5, top + 384}, Case{12, 0}}) {
    SCOPED_TRACE(c.n);
    EXPECT_FLOAT_EQ(activityLayer::vipListOffset(c.n, 460, 12 * 128), c.offset);
  }
  // Fewer lines than the view holds: always the top.
  EXPECT_FLOAT_EQ(activityLayer::vipListOffset(3, 460, 256), 0);

  openOn(TAG_VIP);
  deliver(CMD_VIP_WELFARE, vipLines(12, 6));
  engine::ListView* list = activity->getList();
  ASSERT_NE(list, nullptr);
  const float start = list->getContentSize().height - list->getInnerContainerSize().height;
  EXPECT_LT(start, 0);
  EXPECT_GT(list->getContentOffset().y, start);
}

TEST_F(ActivityTest, TheGiftCodeIsCheckedSentBareAndKeptInTheInput) {
  openOn(TAG_CDKEY);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  engine::TextField* input = activity->getEditBox();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->getPlaceHolder(), "请输入CDKEY");
  EXPECT_EQ(input->getMaxLength(), 20u);
  press(activity->getPage(), activityLayer::TAG_CDKEY_CONFIRM);
  input->setString("AB-12");
  press(activity->getPage(), activityLayer::TAG_CDKEY_CONFIRM);
  EXPECT_EQ(tips(), (std::vector<std::string>{"少侠，请输入CDKEY...", "少侠，请输入正确的CDKEY..."}));
  input->setString(" ABC123 ");
  press(activity->getPage(), activityLayer::TAG_CDKEY_CONFIRM);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_GET_CDKEY, "{cdkey=ABC123}"}}));
  EXPECT_EQ(input->getString(), " ABC123 ");

  // No more than 20 characters go in; ending the editing trims and cuts to 20 bytes at a whole
  // character.
  input->setString("ABCDEFGHIJKLMNOPQRSTUVW");
  EXPECT_EQ(input->getString(), "ABCDEFGHIJKLMNOPQRST");
  app().tapNode(input);
  input->setString(" 码码码码码码码码 ");
  input->detachWithIME();
  EXPECT_EQ(input->getString(), "码码码码码码");
}

TEST_F(ActivityTest, EachRechargeButtonOpensTheRechargeScreenAndTheActivityGoes) {
  const std::pair<int, int> buttons[] = {{TAG_EVERYDAY, activityLayer::TAG_EVERYDAY_RECHARGE},
                                         {TAG_MONTH, activityLayer::TAG_MONTH_RECHARGE},
                                         {TAG_VIP, activityLayer::TAG_VIP_RECHARGE}};
  int expected = 0;
  for (const auto& [pageId, button] : buttons) {
    openOn(pageId);
    const int cmd = pageId == TAG_EVERYDAY ? CMD_LIMIT_BUY
                    : pageId == TAG_MONTH  ? CMD_MONTH_CARD
                                           : CMD_VIP_WELFARE;
    deliver(cmd, "{line1={vip=1,enable=1},remain=1}");
    press(activity->getPage(), button);
    SCOPED_TRACE(button);
    EXPECT_EQ(recharges, ++expected);
    EXPECT_TRUE(childrenOf<activityLayer>(stage).empty());
    std::vector<myLayer*> shownScreens = childrenOf<myLayer>(stage);
    ASSERT_FALSE(shownScreens.empty());
    EXPECT_EQ(shownScreens.back()->getLayerName(), "rechargeLayer");
    for (myLayer* s : shownScreens) s->removeFromParent();
  }
}

TEST_F(ActivityTest, TheRedPointsFollowThePlayerData) {
  playerData& pd = playerData::getInstance();
  pd.redpointList["act_month_gift"] = 1;
  openOn(TAG_CDKEY);
  EXPECT_TRUE(visible(activity->getLayout(), activityLayer::TAG_RED_MONTH));
  EXPECT_FALSE(visible(activity->getLayout(), activityLayer::TAG_RED_VIP));
  pd.redpointList["act_month_gift"] = 0;
  pd.redpointList["act_vip_gift"] = 1;
  deliver(CMD_RED_POINTS, "{name='act_vip_gift',enable=1}");
  EXPECT_FALSE(visible(activity->getLayout(), activityLayer::TAG_RED_MONTH));
  EXPECT_TRUE(visible(activity->getLayout(), activityLayer::TAG_RED_VIP));
}

}  // namespace
