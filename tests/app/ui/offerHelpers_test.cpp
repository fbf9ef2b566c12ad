// The pieces every offer screen shares: the status and caption of a line's action, its one send per
// press, the two forms of a reply, the reward records of a line, and the gift code's rules.
#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/functions.h"
#include "app/common/replyForm.h"
#include "app/scenes/offerRequests.h"
#include "app/ui/offerAction.h"
#include "app/ui/rewardCells.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

Value record(const std::string& text) {
  std::optional<Value> v = parsePayloadRecord(text);
  EXPECT_TRUE(v) << text;
  return v.value_or(Value::table());
}

TEST(OfferAction, StatusCaptionAndEnabledFollowTheKindsTable) {
  struct Case {
    offerKind kind;
    Value enable;
    offerStatus status;
    const char* caption;
  };
  const Case cases[] = {
      {offerKind::claim, Value(0), offerStatus::notYet, "未达成"},
      {offerKind::claim, Value(1), offerStatus::can, "领 取"},
      {offerKind::claim, Value(2), offerStatus::done, "已领取"},
      {offerKind::purchase, Value(0), offerStatus::notYet, "未达成"},
      {offerKind::purchase, Value(1), offerStatus::can, "购 买"},
      {offerKind::purchase, Value(2), offerStatus::done, "已购买"},
      {offerKind::dailyPurchase, Value(1), offerStatus::can, "购 买"},
      {offerKind::dailyPurchase, Value(0), offerStatus::done, "已购买"},
      // What the screen does not know can never be pressed.
      {offerKind::dailyPurchase, Value(2), offerStatus::notYet, "未达成"},
      {offerKind::claim, Value(3), offerStatus::notYet, "未达成"},
      {offerKind::claim, Value("1"), offerStatus::notYet, "未达成"},
      {offerKind::claim, Value(), offerStatus::notYet, "未达成"},
  };
  for (const Case& c : cases) {
    auto button = engine::make<engine::Button>();
    auto caption = engine::make<engine::Text>();
    button->addChild(caption.get());
    int sends = 0;
    auto action = offerAction::make(button.get(), caption.get(), c.kind, c.enable, [&sends] { ++sends; });
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(action->status(), c.status);
    EXPECT_EQ(caption->getString(), c.caption);
    EXPECT_EQ(button->isEnabled(), c.status == offerStatus::can);
    EXPECT_EQ(action->press(), c.status == offerStatus::can);
    EXPECT_EQ(sends, c.status == offerStatus::can ? 1 : 0);
  }
}

TEST(OfferAction, APressIsPendingUntilTheLineIsAnsweredOrDone) {
  auto button = engine::make<engine::Button>();
  int sends = 0;
  auto action = offerAction::make(button.get(), button.get(), offerKind::claim, Value(1), [&sends] { ++sends; });
  EXPECT_EQ(button->getTitleText(), "领 取");
  EXPECT_TRUE(action->press());
  EXPECT_FALSE(action->press());
  EXPECT_TRUE(action->pending());
  EXPECT_EQ(sends, 1);
  // A refusal answers the line: one more press may go.
  action->answered();
  EXPECT_TRUE(action->press());
  EXPECT_EQ(sends, 2);
  action->markDone();
  EXPECT_FALSE(action->pending());
  EXPECT_EQ(button->getTitleText(), "已领取");
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(action->press());
  EXPECT_EQ(sends, 2);
  // The same button for another line's status.
  action->setStatus(offerStatus::can);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->getTitleText(), "领 取");
  EXPECT_TRUE(action->press());
  EXPECT_EQ(sends, 3);
}

TEST(ReplyForm, ShortFormsAreToldByTheirKeys) {
  struct Case {
    const char* reply;
    replyForm vip;    // short keys kind, enable
    replyForm month;  // short key enable
  };
  const Case cases[] = {
      {"{kind=3,enable=2}", replyForm::brief, replyForm::full},
      {"{enable=2}", replyForm::brief, replyForm::brief},
      // Two lines are a full reply though they are two fields.
      {"{line1={vip=1,enable=1},line2={vip=2,enable=0}}", replyForm::full, replyForm::full},
      {"{remain=20,enable=1}", replyForm::full, replyForm::full},
      {"{}", replyForm::full, replyForm::full},
      {"{2}", replyForm::full, replyForm::full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const Value r = record(c.reply);
    EXPECT_EQ(formOf(r, {"kind", "enable"}), c.vip);
    EXPECT_EQ(formOf(r, {"enable"}), c.month);
  }
}

TEST(RewardCells, RewardsAreTheItemKeysPresentAndNothingElse) {
  const Value line = record("{enable=1,needgold=50,item1={ItemID=1},item3={ItemID=3},item4={ItemID=4},item2=5}");
  const std::vector<const Value*> r = rewardsOf(line, 3);
  ASSERT_EQ(r.size(), 3u);
  ASSERT_NE(r[0], nullptr);
  EXPECT_EQ((*r[0])["ItemID"].asInt(), 1);
  EXPECT_EQ(r[1], nullptr);  // not a record
  ASSERT_NE(r[2], nullptr);
  EXPECT_EQ((*r[2])["ItemID"].asInt(), 3);
}

TEST(Cdkey, TheConfirmChecksAndTheBodies) {
  struct Case {
    const char* typed;
    const char* tip;   // nullptr: sent
    const char* body;  // what goes after the checks
  };
  const Case cases[] = {
      {"ABC123", nullptr, "{cdkey=ABC123}"},
      {"  abc9  ", nullptr, "{cdkey=abc9}"},
      // A code that starts with a digit goes quoted, so it reaches the server as typed.
      {"123ABC", nullptr, "{cdkey='123ABC'}"},
      {"1e5", nullptr, "{cdkey='1e5'}"},
      {"0x1F", nullptr, "{cdkey='0x1F'}"},
      {"", TIP_CDKEY_EMPTY, nullptr},
      {"   ", TIP_CDKEY_EMPTY, nullptr},
      {"\xe3\x80\x80", TIP_CDKEY_EMPTY, nullptr},  // an ideographic space alone
      {"ABC-123", TIP_CDKEY_WRONG, nullptr},
      {"ABC 123", TIP_CDKEY_WRONG, nullptr},
      {"码ABC", TIP_CDKEY_WRONG, nullptr},
      {"AB'C", TIP_CDKEY_WRONG, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> tip = cdkeyRefusal(c.typed);
    if (c.tip) {
      EXPECT_EQ(tip, std::optional<std::string>(c.tip));
    } else {
      EXPECT_EQ(tip, std::nullopt);
      EXPECT_EQ(cdkeyBody(trimBlanks(c.typed)), c.body);
    }
  }
}

TEST(Cdkey, EditingCutsAtTwentyBytesOfWholeCharacters) {
  EXPECT_EQ(cdkeyAfterEditing("  ABCDEFGHIJKLMNOPQRSTUVWXYZ "), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(cdkeyAfterEditing("ABC"), "ABC");
  // 19 letters and a character of three bytes: the character would be cut in half, so it goes.
  EXPECT_EQ(cdkeyAfterEditing("ABCDEFGHIJKLMNOPQRS码"), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(cdkeyAfterEditing("码码码码码码码"), "码码码码码码");
}

}  // namespace
