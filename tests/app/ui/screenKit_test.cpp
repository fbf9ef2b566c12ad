// The screen kit: the shared small rules, the reply tables on a real dispatch walk, the numbered
// entries, the popup base, the tab group, the list filler and the screen registration.
#include "app/ui/screenKit.h"

#include <gtest/gtest.h>

#include "../ScreenFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/common/numberedEntries.h"
#include "app/common/screenFactory.h"
#include "app/ui/helpLayer.h"
#include "app/ui/listFiller.h"
#include "app/ui/popupLayer.h"
#include "app/ui/tabGroup.h"
#include "app/ui/tipLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using screentest::ScreenFixture;
using screentest::stageScene;

// Message ids for the made-up replies. tableScreen registers 7001 and 7003 but not 7002, so 7002
// stands for a reply that no open screen answers.
constexpr int kMine = 7001;
constexpr int kOther = 7002;
constexpr int kStop = 7003;

// A screen written as the screens are: a reply table of member handlers.
class tableScreen : public myLayer {
 public:
  // The screen keeps a reference to the caller's vector, so that vector must outlive it; the tests
  // pass the fixture's own log. onReply accepts both handler shapes used here: the void onMine
  // lets the walk go on, while the bool onStop can end it.
  explicit tableScreen(std::string name, std::vector<std::string>& log) : myLayer(name), log(log) {
    onReply(kMine, &tableScreen::onMine);
    onReply(kStop, &tableScreen::onStop);
  }
  void onMine(const Value& reply) { log.push_back(layerName + " " + reply["n"].asString("?")); }
  bool onStop(const Value&) {
    log.push_back(layerName + " stops");
    return true;
  }
  std::vector<std::string>& log;
};

class KitTest : public ScreenFixture {
 protected:
  // The base fixture has to be set up before the stage can be entered. The assertion leaves SetUp
  // early when there is no stage, since the tests use it as the parent of what they open.
  void SetUp() override {
    ScreenFixture::SetUp();
    ASSERT_NE(enterStage(), nullptr);
    net::getInstance().installReporters();
  }
  void TearDown() override {
    // The parse failure handler is global, so it is cleared here or it would carry over into later
    // tests in the same process.
    setParseFailureHandler({});
    ScreenFixture::TearDown();
  }
  // Counts lines, not occurrences: the comparison adds 0 or 1 per logged line, so a line holding
  // the part twice still counts once.
  std::size_t linesWith(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& l : logged) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> log;
};

TEST_F(KitTest, AReplyTableReadsTheBodyOnceAWalkAndPassesOverIdsItDoesNotAnswer) {
  connect();
  open<tableScreen>("one", log);
  open<tableScreen>("two", log);
  open<tableScreen>("three", log);

  deliver(kMine, "{n='5'}");
  // The screens answer in the order they were opened, and each gets the same parsed value.
  EXPECT_EQ(log, (std::vector<std::string>{"one 5", "two 5", "three 5"}));
  // The walk's line, and one per handler that answered.
  EXPECT_EQ(linesWith("msg: 7001, data: {n='5'}"), 4u);

  // Both records are emptied so that the counts below belong to the next delivery alone.
  logged.clear();
  log.clear();
  // The body is malformed on purpose. No table holds 7002, so nothing may try to parse it, which
  // the zero failure lines below confirm.
  deliver(kOther, "{not read at all");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(linesWith("msg: 7002"), 1u);  // the walk's only
  EXPECT_EQ(linesWith("数据无法解析"), 0u);

  // An unreadable body that three screens answer: one failure line, one report (the tip here).
  logged.clear();
  // The parse result is shared by the whole walk even when it fails. A parse per screen would give
  // three failure lines and three tips, and no handler may run with a body that could not be read.
  deliver(kMine, "{n=");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(linesWith("数据无法解析"), 2u) << "the failure line and the tip's line";
  EXPECT_EQ(linesWith("tipLayer (not shown): 数据无法解析"), 1u);

  // true from a handler ends the walk.
  deliver(kStop, "{}");
  // The log was still empty before this delivery, so a single entry proves that screens two and
  // three were not reached.
  EXPECT_EQ(log, (std::vector<std::string>{"one stops"}));
}

TEST_F(KitTest, TheCurrentSceneIsTheShellsElseTheRunningOne) {
  EXPECT_EQ(currentScene(), stage);
  tipLayer* tip = showTip("请输入您的大名！");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getParent(), stage);
  EXPECT_EQ(tip->getLocalZOrder(), ZORDER_TIP);
  EXPECT_EQ(tips(), (std::vector<std::string>{"请输入您的大名！"}));

  // Without the shell the lookup must fall back to the director's running scene instead of
  // returning null.
  shell.reset();
  EXPECT_EQ(currentScene(), engine::Director::instance().getRunningScene());
  EXPECT_NE(currentScene(), nullptr);
}

TEST_F(KitTest, ACentredLayoutHasItsMiddleAtTheMiddleOfTheScreen) {
  engine::Node* layout = addCentredLayout(stage, "ui/tiplayer/warnTip.csb", 4);
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  EXPECT_EQ(layout->getParent(), stage);
  EXPECT_EQ(layout->getLocalZOrder(), 4);
  EXPECT_EQ(layout->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  // Anchor and position work together: with the anchor at the layout's own middle, half the
  // visible size centres it. A 1280 by 720 view gives (640, 360).
  EXPECT_EQ(layout->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
  // A missing layout still gives a node.
  EXPECT_NE(addCentredLayout(stage, "no/such.csb"), nullptr);
}

TEST_F(KitTest, TypedLookupTappingAndClosing) {
  auto screen = engine::make<myLayer>("kitLayer");
  stage->addChild(screen.get());
  engine::Node* layout = addCentredLayout(screen.get(), "ui/tiplayer/warnTip.csb");
  EXPECT_NE(engine::findByTag<engine::Text>(layout, 37), nullptr);
  // A node of the wrong type gives null just like a tag that is not there, so callers have one
  // check to make.
  EXPECT_EQ(engine::findByTag<engine::Button>(layout, 37), nullptr);  // the text is not a button
  EXPECT_EQ(engine::findByTag<engine::Text>(layout, 424242), nullptr);

  int taps = 0;
  EXPECT_TRUE(onTapped(engine::findByTag(layout, 36), [&] { ++taps; }));
  // The return value says whether the callback was attached. The layout root is refused, so the
  // one tap below raises taps to 1.
  EXPECT_FALSE(onTapped(layout, [&] { ++taps; }));  // not a widget
  tap(layout, 36);
  EXPECT_EQ(taps, 1);

  EXPECT_TRUE(closeOnTap(engine::findByTag(layout, 9013), screen.get()));
  EXPECT_FALSE(closeOnTap(engine::findByTag(layout, 37), screen.get()));
  tap(layout, 9013);
  // The local reference keeps the screen alive after it has left the stage, which is why its
  // parent can still be read here.
  EXPECT_EQ(screen->getParent(), nullptr);
  EXPECT_EQ(guideLog.back(), "touch 9013");
}

TEST(numberedEntries, TheWordTheNumberAfterItAscendingAndNothingElse) {
  std::optional<Value> reply = ParseScriptData(
      "{item12='l',item2='b',item1='a',item0='zero',itemx='x',item123='long',['item 3']='blank',"
      "['item+4']='sign',item5x='after',it1='short',other7='word',[9]='number',item02='padded'}");
  ASSERT_TRUE(reply);
  std::string order;
  for (const numberedEntry& e : numberedEntries(*reply, numberedKey::of("item", 2)))
    order += std::to_string(e.number) + "=" + e.value->asString("") + " ";
  // Of the keys above, item123 has one digit more than the two allowed, item0 lies below the
  // lowest number, and the blank, the sign and the trailing x are not plain digits. item2 and
  // item02 both read as 2, and both are kept. The order is numeric: 12 comes last although its key
  // stands first in the reply.
  EXPECT_EQ(order, "1=a 2=b 2=padded 12=l ");

  struct Case {
    numberedKey form;
    const char* key;
    std::optional<long> number;
  };
  // With one digit and the range 1 to 5, 6 is out of range and 12 is too long. Leading zeros are
  // fine within the digit limit, so Area001 gives 1, but the word must begin the key, which rules
  // out LastSelectArea. The after form skips six characters whatever they are, so abcdef3 gives 3.
  // The long run of nines fits its limit of 30 digits but no long, and must give no number rather
  // than a wrapped one.
  const Case cases[] = {
      {numberedKey::of("RecentArea", 1, 1, 5), "RecentArea3", 3},
      {numberedKey::of("RecentArea", 1, 1, 5), "RecentArea6", std::nullopt},
      {numberedKey::of("RecentArea", 1, 1, 5), "RecentArea12", std::nullopt},
      {numberedKey::of("Area", 3), "Area001", 1},
      {numberedKey::of("Area", 3), "LastSelectArea", std::nullopt},
      {numberedKey::after(6, 2, 1, 12), "abcdef3", 3},
      {numberedKey::after(6, 2, 1, 12), "Family13", std::nullopt},
      {numberedKey::after(6, 2, 1, 12), "Family", std::nullopt},
      {numberedKey::of("item", 30), "item999999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.form.numberOf(std::string_view(c.key)), c.number) << c.key;
}

// A popup with the kit's base: the settings layout has the exit and the help button.
class kitPopup : public popupLayer {
 public:
  explicit kitPopup(std::string help) : popupLayer("kitPopup", "game_scene/common/setNode.csb", std::move(help)) {}
};

TEST_F(KitTest, ThePopupBaseClosesWithItsExitButtonAndOpensItsHelpPage) {
  kitPopup* popup = open<kitPopup>("set");
  EXPECT_TRUE(popup->isModal());
  EXPECT_NE(popup->widget<engine::Button>(TAG_EXIT), nullptr);
  EXPECT_EQ(guideLog, (std::vector<std::string>{"layer kitPopup"}));
  tap(popup->getLayout(), TAG_HELP);
  std::vector<helpLayer*> pages = childrenOf<helpLayer>(stage);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->getLocalZOrder(), popup->getLocalZOrder());
  pages[0]->removeFromParent();
  // The raw pointer may dangle once the exit button is tapped. The weak reference can still be
  // asked, and reads null when the popup is really destroyed.
  engine::WeakRef<kitPopup> closed(popup);
  tap(popup->getLayout(), TAG_EXIT);
  EXPECT_EQ(closed.get(), nullptr);  // off the stage, and nothing else held it

  kitPopup* bare = open<kitPopup>("");
  EXPECT_FALSE(bare->widget<engine::Widget>(TAG_HELP)->isVisible());
}

TEST_F(KitTest, ATabGroupKeepsOneCurrentTabAndTellsWhenItChanges) {
  engine::Node* layout = addCentredLayout(stage, "login_scene/upgradeLayer.csb");
  std::vector<int> changes;
  tabGroup tabs;
  tabs.build(layout, {115, 113}, [&](int i) { changes.push_back(i); });
  // The false selects without calling the change callback, so changes later holds only the 1 from
  // the tap.
  tabs.select(0, false);
  EXPECT_EQ(tabs.tab(0)->getColor(), COLOR_NORMAL);
  EXPECT_EQ(tabs.tab(1)->getColor(), COLOR_DISABLE);
  app().tapNode(tabs.tab(1));
  app().tapNode(tabs.tab(1));  // the current tab: nothing
  EXPECT_EQ(changes, (std::vector<int>{1}));
  EXPECT_EQ(tabs.current(), 1);
  EXPECT_EQ(tabs.tab(0)->getColor(), COLOR_DISABLE);

  tabGroup locked;
  // In the enable style the current tab is switched off and the others stay on, instead of being
  // told apart by colour. The change callback is left empty here.
  locked.build(layout, {115, 113}, {}, tabStyle::enable);
  locked.select(1);
  EXPECT_FALSE(locked.tab(1)->isEnabled());
  EXPECT_TRUE(locked.tab(0)->isEnabled());
  // The row has indexes 0 and 1 only; any other index is ignored and the current tab stays as it
  // was.
  locked.select(5);  // outside the row
  EXPECT_EQ(locked.current(), 1);
}

TEST_F(KitTest, TheListFillerClonesTheTemplateRowPerRecord) {
  auto list = engine::ListView::create();
  auto row = engine::Button::create();
  row->setTitleText("template");
  // The template starts out as a row of the list, yet three names must give three rows, not four.
  // The filler therefore takes it out, and the local reference keeps it alive for the checks at
  // the end.
  list->pushBackCustomItem(row.get());
  const std::vector<std::string> names = {"一", "二", "三"};
  auto rows = fillList(list.get(), row.get(), names,
                       [](engine::Widget* w, const std::string& name, std::size_t) {
                         static_cast<engine::Button*>(w)->setTitleText(name);
                       });
  ASSERT_EQ(list->getItems().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    auto* b = dynamic_cast<engine::Button*>(list->getItems()[i].get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTitleText(), names[i]);
    EXPECT_NE(b, row.get());
  }
  EXPECT_EQ(row->getTitleText(), "template");
  // A null list is accepted and gives no rows.
  EXPECT_TRUE(fillList(nullptr, row.get(), names, [](auto*, const auto&, std::size_t) {}).empty());
}

// Screens made by the registry: with the reply after bound arguments, or without the reply.
class replyScreen : public myLayer {
 public:
  // The bound argument comes first and the reply last. With "got " bound and x='it' in the reply,
  // seen becomes "got it".
  replyScreen(std::string tag, const Value& reply) : myLayer("replyScreen"), seen(tag + reply["x"].asString("")) {}
  std::string seen;
};

TEST_F(KitTest, RegisteredScreensAreMadeByNameWithTheReply) {
  registerScreen<replyScreen>("app/scenes/layer/replyScreen", std::string("got "));
  // myLayer takes only a name, so the registry has to make this one without handing over the
  // reply.
  registerScreen<myLayer>("app/scenes/layer/plainScreen", std::string("plainScreen"));
  std::optional<Value> reply = ParseScriptData("{x='it'}");
  // Screens are registered under their full module path but opened by its last part.
  auto* made = dynamic_cast<replyScreen*>(openScreen("replyScreen", stage, *reply, 2));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seen, "got it");
  EXPECT_EQ(made->getLocalZOrder(), 2);
  EXPECT_NE(openScreen("plainScreen", stage, *reply), nullptr);
  EXPECT_EQ(openScreen("noSuchScreen", stage, *reply), nullptr);
  EXPECT_TRUE(loggedLine("the screen noSuchScreen is not part of this build yet"));
  // The registry is shared by the whole process, so both names are taken out again before other
  // tests run.
  moduleRegistry::getInstance().unregisterModule("app/scenes/layer/replyScreen");
  moduleRegistry::getInstance().unregisterModule("app/scenes/layer/plainScreen");
}

}  // namespace
