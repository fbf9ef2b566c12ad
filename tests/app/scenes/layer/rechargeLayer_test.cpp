// The recharge screen over the scripted area server: the list replies and what each entry shows and
// buys, and the payment path on a phone bridge over the stand-in SDK (one payment per order and only
// against a request, nothing of the order on the console, no report of an unreadable order).
#include "app/scenes/layer/rechargeLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/scenes/paymentPath.h"
#include "app/sdk/agentManager.h"
#include "app/ui/helpLayer.h"
#include "engine/platform/Device.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "support/StandInSdk.h"

namespace {

using screentest::Msg;

// Writes one entry of a list reply. The price goes in without quotes, just as the caller wrote it,
// so a case can pass 0, -6 or a quoted word. The caption is ten times the number: offer(3, "18")
// reads 30金锭 at a price of 18. With no picture given, the name is recharge_ and the number.
std::string offer(int n, const std::string& rmb, int db = 0, const std::string& img = "") {
  return "item" + std::to_string(n) + "={img='" + (img.empty() ? "recharge_" + std::to_string(n) : img) +
         "',min_img='recharge_gold',caption='" + std::to_string(n * 10) + "金锭',rmb=" + rmb +
         ",db=" + std::to_string(db) + "}";
}

// Entry n costs n * 6, so the prices run from 6 to 48 and each tells which entry it belongs to.
// Only the third has db=1, which the marker test relies on. The closing count=8 is a key that is
// no entry, and it also takes up the last comma.
std::string eightOffers() {
  std::string body = "{";
  for (int n = 1; n <= 8; ++n) body += offer(n, std::to_string(n * 6), n == 3 ? 1 : 0) + ",";
  return body + "count=8}";
}

class RechargeTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
    // The orders already paid are remembered outside the screens, so they outlive the screen that
    // paid them. Without this an order id used by one test would count as paid in the next.
    paymentPath::forgetPaidForTests();
  }
  void TearDown() override {
    // The bridge is held as a plain pointer, so it is taken out before the rest is torn down.
    paymentPath::setBridgeForTests(nullptr);
    ScreenFixture::TearDown();
  }

  rechargeLayer* openRecharge() {
    rechargeLayer* screen = rechargeLayer::open(stage);
    step(0);
    return screen;
  }
  void buy(rechargeLayer* screen, int n) {
    app().tapNode(engine::findByTag(screen->entry(n), rechargeLayer::TAG_BUY));
    step(0);
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  // What each entry buys ("" for nothing).
  static std::vector<std::string> offers(rechargeLayer* screen) {
    // Position n - 1 in the list stands for entry n. A price comes back as text, so 6.5 is
    // compared exactly as it was sent.
    std::vector<std::string> out;
    for (int n = 1; n <= rechargeLayer::ENTRIES; ++n)
      out.push_back(screen->offer(n) ? screen->offer(n)->asString() : "");
    return out;
  }
};

TEST_F(RechargeTest, OpeningAsksForTheListAndShowsTheLayoutOnlyWithTheReply) {
  rechargeLayer* screen = openRecharge();
  // sent() hands over the messages since its last call and starts afresh, so each check sees only
  // what came after the one before. A bare call to it below throws away what a test isn't about.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RECHARGE_LIST, "{}"}}));
  // Until the reply there is a mask but no layout, so entry() has nothing to give and no purchase
  // can be tried.
  EXPECT_EQ(screen->getLayout(), nullptr);
  EXPECT_NE(screen->getMask(), nullptr);
  EXPECT_EQ(guideLog.back(), "layer rechargeLayer");

  deliver(CMD_RECHARGE_LIST, eightOffers());
  ASSERT_NE(screen->getLayout(), nullptr);
  engine::Node* third = screen->entry(3);
  EXPECT_EQ(text(third, rechargeLayer::TAG_CAPTION), "30金锭");
  EXPECT_EQ(text(third, rechargeLayer::TAG_PRICE), "18");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(third, rechargeLayer::TAG_PICTURE)->getImageName(),
            "common/recharge_3.png");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(third, rechargeLayer::TAG_SMALL_PICTURE)->getImageName(),
            "common/recharge_gold.png");
  // The buy button carries its entry's price as its name.
  EXPECT_EQ(engine::findByTag(third, rechargeLayer::TAG_BUY)->getName(), "18");
  for (int n = 1; n <= 8; ++n)
    EXPECT_EQ(engine::findByTag(screen->entry(n), rechargeLayer::TAG_MARKER)->isVisible(), n == 3) << n;
}

TEST_F(RechargeTest, EveryListReplySetsTheEntriesAfresh) {
  struct Case {
    const char* what;
    std::string reply;
    std::vector<std::string> offers;
  };
  // All the cases run on one screen, in this order. The reply with the second offer alone comes
  // right after the full one, so an entry that kept its old offer would show up there. A price
  // counts when it is a number above zero, whole or not: 6.5 stays, while 'six', 0, -6 and a
  // missing price leave the entry with nothing to buy.
  const std::vector<Case> cases = {
      {"all eight", eightOffers(), {"6", "12", "18", "24", "30", "36", "42", "48"}},
      {"the second alone", "{" + offer(2, "12") + "}", {"", "12", "", "", "", "", "", ""}},
      {"numbers outside 1..8 and other keys",
       "{" + offer(1, "6") + ",item0={rmb=1},item9={rmb=9},item12={rmb=12},itemx={rmb=3},rmb=5}",
       {"6", "", "", "", "", "", "", ""}},
      {"prices that are no positive number",
       "{" + offer(1, "'six'") + "," + offer(2, "0") + "," + offer(3, "-6") + ",item4={caption='x'}," +
           offer(5, "6.5") + "}",
       {"", "", "", "", "6.5", "", "", ""}},
  };
  rechargeLayer* screen = openRecharge();
  for (const Case& c : cases) {
    deliver(CMD_RECHARGE_LIST, c.reply);
    EXPECT_EQ(offers(screen), c.offers) << c.what;
  }
  // An entry the last reply left out shows the layout's content again, as on a screen that never
  // had its offer.
  deliver(CMD_RECHARGE_LIST, eightOffers());
  // This second screen has never seen the full list, so its third entry shows what the layout says
  // by itself. The next reply reaches both screens, and the older one must then look the same.
  rechargeLayer* fresh = rechargeLayer::open(stage);
  deliver(CMD_RECHARGE_LIST, "{" + offer(2, "12") + "}");
  for (int tag : {rechargeLayer::TAG_CAPTION, rechargeLayer::TAG_PRICE})
    EXPECT_EQ(text(screen->entry(3), tag), text(fresh->entry(3), tag));
  EXPECT_FALSE(engine::findByTag(screen->entry(3), rechargeLayer::TAG_MARKER)->isVisible());
  EXPECT_NE(text(screen->entry(3), rechargeLayer::TAG_CAPTION), "30金锭");
  fresh->removeFromParent();
  // Entry 1 now has an unusable price and entry 5 a fractional one, so the two taps below must
  // give one message, with 6.5 unrounded.
  deliver(CMD_RECHARGE_LIST, "{" + offer(1, "'six'") + "," + offer(5, "6.5") + "}");

  // An entry without an offer sends nothing when bought; one with an offer sends its price as sent.
  sent();
  buy(screen, 1);
  buy(screen, 5);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RECHARGE_RMB, "{rmb=6.5}"}}));
}

// Both names contain a slash and would lead out of the picture folder or into another one. Only
// the picture is refused: the price and the marker of the same offer still apply.
TEST_F(RechargeTest, APictureNameThatIsNoPlainFileNameLeavesThePicture) {
  rechargeLayer* screen = openRecharge();
  deliver(CMD_RECHARGE_LIST, "{" + offer(1, "6", 1, "../../etc/x") + "," + offer(2, "12", 0, "a/b") + "}");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(screen->entry(1), rechargeLayer::TAG_PICTURE)->getImageName(),
            "common/recharge_1.png");
  EXPECT_EQ(engine::findByTag<engine::ImageView>(screen->entry(2), rechargeLayer::TAG_PICTURE)->getImageName(),
            "common/recharge_2.png");
  // The rest of the offer stands.
  EXPECT_EQ(offers(screen)[0], "6");
  EXPECT_TRUE(engine::findByTag(screen->entry(1), rechargeLayer::TAG_MARKER)->isVisible());
}

TEST_F(RechargeTest, TheExitClosesAndTheHelpOpensTheRechargePage) {
  rechargeLayer* screen = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  // The exit takes the screen off the stage, which may drop the last other reference. This one
  // keeps it alive for the getParent() check.
  engine::Ref<rechargeLayer> keep(screen);
  tap(screen->getLayout(), TAG_HELP);
  auto helps = childrenOf<helpLayer>(stage);
  ASSERT_EQ(helps.size(), 1u);
  helps[0]->removeFromParent();
  tap(screen->getLayout(), TAG_EXIT);
  EXPECT_EQ(screen->getParent(), nullptr);
}

// The payment path on a phone: a bridge over the stand-in SDK, initialised.
class RechargePayTest : public RechargeTest {
 protected:
  void SetUp() override {
    RechargeTest::SetUp();
    // The test's name is part of the path, so two tests running at once don't write or remove each
    // other's settings.
    settings = ::testing::TempDir() + "recharge_sdk_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the bridge is given its path.
    std::ofstream(settings) << "appKey=0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\n"
                               "appSecret=0123456789abcdef0123456789abcdef\n"
                               "privateKey=FEDCBA9876543210FEDCBA9876543210\n"
                               "loginServer=http://127.0.0.1:1008/login\n";
    engine::Device::shared().setPlatformNameForTests("android");
    sdk = std::make_shared<StandInSdk>();
    bridge = std::make_unique<agentManager>(sdk, settings);
    bridge->init();
    // The SDK's answer to init() is played by hand here. The bridge is checked as initialised
    // before the payment path gets it; otherwise the tests expecting no payment could pass for the
    // wrong reason.
    sdk->emitUser(sdkUserResult::initSucceeded);
    ASSERT_TRUE(bridge->isInit());
    paymentPath::setBridgeForTests(bridge.get());
  }
  void TearDown() override {
    // The pointer goes before the object it points to, or the payment path would be left with a
    // dangling one. The platform name belongs to a shared device and has to be put back for later
    // tests.
    paymentPath::setBridgeForTests(nullptr);
    bridge.reset();
    engine::Device::shared().setPlatformNameForTests("linux");
    std::filesystem::remove(settings);
    RechargeTest::TearDown();
  }
  // Counts since the SDK was made, so the figure only grows during a test.
  std::size_t payments() const {
    std::size_t n = 0;
    for (const std::string& c : sdk->calls()) n += c == "pay_a.payForProduct";
    return n;
  }
  bool loggedPart(const std::string& part) const {
    for (const std::string& line : logged)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::string settings;
  std::shared_ptr<StandInSdk> sdk;
  std::unique_ptr<agentManager> bridge;
};

TEST_F(RechargePayTest, AnOrderIsPaidOnceAndOnlyAgainstARequest) {
  // paid is a running total over the steps, while rmbSent belongs to one step alone.
  struct Step {
    const char* what;
    int buyEntry;        // 0: no tap
    std::string order;   // "": none delivered
    std::size_t paid;    // payments so far
    std::size_t rmbSent; // CMD_RECHARGE_RMB sent by this step
  };
  // The order of the steps matters, since each builds on the state left by the last. DEV1 finds no
  // request. The tap on entry 1 opens one, which the two orders without a usable id leave open,
  // and DEV2 uses it up. After the tap on entry 2, DEV2 is refused as already paid without using
  // up the new request, so DEV3 can still be paid and the total ends at 2.
  const std::vector<Step> steps = {
      {"an order without a request", 0, "{EXT='DEV1',Product_Name='60金锭',Product_Price=6}", 0, 0},
      {"a double tap sends one request", 1, "", 0, 1},
      {"", 1, "", 0, 0},
      {"an order without an id pays nothing and keeps the request", 0, "{Product_Name='60金锭',Product_Price=6}", 0, 0},
      {"the same with an empty id", 0, "{EXT='',Product_Price=6}", 0, 0},
      {"the order of the request", 0, "{EXT='DEV2',Product_Name='60金锭',Product_Price=6,Role_Id=7}", 1, 0},
      {"the same order again, without a request", 0, "{EXT='DEV2',Product_Name='60金锭',Product_Price=6}", 1, 0},
      {"a new request", 2, "", 1, 1},
      {"the old order once more: paid already", 0, "{EXT='DEV2',Product_Price=6}", 1, 0},
      {"the new request's order", 0, "{EXT='DEV3',Product_Name='120金锭',Product_Price=12}", 2, 0},
  };
  rechargeLayer* screen = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  sent();
  for (const Step& s : steps) {
    if (s.buyEntry) buy(screen, s.buyEntry);
    if (!s.order.empty()) deliver(CMD_RECHARGE_RMB, s.order);
    std::size_t rmb = 0;
    // The comparison adds 1 or 0; other messages sent in the step don't count.
    for (const Msg& m : sent()) rmb += m.msg == static_cast<std::uint32_t>(CMD_RECHARGE_RMB);
    EXPECT_EQ(rmb, s.rmbSent) << s.what;
    EXPECT_EQ(payments(), s.paid) << s.what;
  }
  ASSERT_TRUE(sdk->paidOrder.has_value());
  EXPECT_EQ((*sdk->paidOrder)["EXT"].asString(), "DEV3");
}

TEST_F(RechargePayTest, TwoScreensPayTheirOneOrderOnce) {
  rechargeLayer* first = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  buy(first, 1);
  // A second screen over the first (the main scene's dialog opened one): both hear every order.
  rechargeLayer* second = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  deliver(CMD_RECHARGE_RMB, "{EXT='DEV10',Product_Price=6}");
  EXPECT_EQ(payments(), 1u);
  // Only the first screen had asked. Its request is used up by the payment, and the second screen,
  // hearing the same order, adds none.
  EXPECT_FALSE(first->payment().outstanding());
  // The upper screen's own request: the first order once more pays nothing, its own order pays.
  buy(second, 2);
  // The second screen has a request open but didn't pay DEV10 itself. It can refuse the order only
  // because the paid ids are shared between screens. The request stays open for DEV11, and DEV12
  // then finds none on either screen.
  deliver(CMD_RECHARGE_RMB, "{EXT='DEV10',Product_Price=6}");
  EXPECT_EQ(payments(), 1u);
  EXPECT_TRUE(second->payment().outstanding());
  deliver(CMD_RECHARGE_RMB, "{EXT='DEV11',Product_Price=12}");
  EXPECT_EQ(payments(), 2u);
  deliver(CMD_RECHARGE_RMB, "{EXT='DEV12',Product_Price=6}");
  EXPECT_EQ(payments(), 2u);
}

TEST_F(RechargePayTest, ARequestWithoutAnOrderLapsesAfterThirtySeconds) {
  rechargeLayer* screen = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  sent();
  buy(screen, 1);
  // One second before the limit the request still blocks a second tap. That tap must not restart
  // the clock: 29 and 1.5 seconds make 30.5, past the limit, so the request is gone although the
  // last tap was only 1.5 seconds ago.
  step(paymentPath::REQUEST_SECONDS - 1);
  buy(screen, 1);
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_TRUE(screen->payment().outstanding());
  step(1.5);
  EXPECT_FALSE(screen->payment().outstanding());
  // An order that comes after the lapse is not paid, and the next tap may ask again.
  deliver(CMD_RECHARGE_RMB, "{EXT='DEV20',Product_Price=6}");
  EXPECT_EQ(payments(), 0u);
  buy(screen, 1);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RECHARGE_RMB, "{rmb=6}"}}));
}

TEST_F(RechargePayTest, NothingOfTheOrderReachesTheConsole) {
  rechargeLayer* screen = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  buy(screen, 1);
  logged.clear();
  deliver(CMD_RECHARGE_RMB, "{EXT='ORD9F3A7C',Product_Name='60金锭',Product_Price=6,Sign='s1gn4tur3'}");
  // The payment shows that the order was read and used, so its absence from the log isn't due to
  // its having been dropped.
  EXPECT_EQ(payments(), 1u);
  EXPECT_FALSE(loggedPart("ORD9F3A7C"));
  EXPECT_FALSE(loggedPart("s1gn4tur3"));
  EXPECT_FALSE(loggedPart("Product_Name"));
  EXPECT_TRUE(loggedPart("msg: 234, data: (not shown)"));
}

TEST_F(RechargePayTest, AnUnreadableOrderIsNeitherReportedNorShown) {
  // A release build reports unreadable bodies to the server; an order is never among them.
  resetBuildFlagsForTesting();
  ASSERT_TRUE(setBuildFlags({4, false, true}));
  rechargeLayer* screen = openRecharge();
  deliver(CMD_RECHARGE_LIST, eightOffers());
  buy(screen, 1);
  sent();
  logged.clear();
  // The record breaks off before its closing brace, so it can't be parsed although the id and the
  // price are already there. The request is open, which leaves the parse failure as the reason for
  // paying nothing. The log may say that a body was unreadable but not quote it.
  deliver(CMD_RECHARGE_RMB, "{EXT='ORD77X1',Product_Price=6,");
  EXPECT_EQ(payments(), 0u);
  EXPECT_EQ(sent(), std::vector<Msg>{});
  EXPECT_EQ(tips(), std::vector<std::string>{});
  EXPECT_TRUE(loggedPart(TEXT_UNREADABLE_BODY));
  EXPECT_FALSE(loggedPart("ORD77X1"));
}

TEST(PayOnTheDesktop, PayWritesOneLineAndDoesNothingElse) {
  agentManager desktop;
  desktop.init("linux");
  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  desktop.pay(Value::table());
  // The sink refers to the local lines, so it has to be taken out before the test returns.
  engine::Logger::setSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("pay: no payment service in this build"), std::string::npos);
}

}  // namespace
