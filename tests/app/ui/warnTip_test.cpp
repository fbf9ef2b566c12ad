/*
 * Checks the confirm dialog: its single instance, its buttons, the mask and modal rules, and the
 * countdown that confirms by itself. Making a dialog is enough to put it on the running scene and
 * to replace the one before, so the tests fetch it through getInstance. Callbacks and guide events
 * go into one shared log, which makes their order visible. Time passes only through app.step.
 */
#include "app/ui/warnTip.h"

#include "UiSceneFixture.h"
#include "app/common/constants.h"
#include "app/ui/netTipLayer.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Text.h"
#include "framework/net/SocketTCP.h"

namespace {

using engine::Vec2;

class WarnTipTest : public UiSceneFixture {
 protected:
  // Makes a dialog the way the screens do and hands back the one on screen.
  warnTip* open(std::optional<std::string> msg, warnTip::Callback yes = {}, warnTip::Callback no = {},
                bool mask = false, bool model = false, std::optional<int> secends = std::nullopt) {
    // model fills two fields at once, so a modal dialog here both keeps touches from what lies
    // below and closes on a touch outside it.
    const screenForm form{mask, model, model, true};
    // The result is not kept: the dialog is held by the scene it joins, and the instance is what
    // the tests work with.
    engine::make<warnTip>(std::move(msg), std::move(yes), std::move(no), form, secends);
    return warnTip::getInstance();
  }
  bool press(warnTip* dialog, int tag) { return app.tapNode(engine::findByTag(dialog->getLayout(), tag)); }
  std::string text(warnTip* dialog, int tag) {
    auto* t = dynamic_cast<engine::Text*>(engine::findByTag(dialog->getLayout(), tag));
    return t ? t->getString() : "<none>";
  }
  std::size_t dialogsOnScene() {
    std::size_t n = 0;
    for (const auto& c : scene->getChildren()) n += dynamic_cast<warnTip*>(c.get()) != nullptr;
    return n;
  }
};

TEST_F(WarnTipTest, TwoInARowLeaveOnlyTheSecondAndTheFirstsCallbacksNeverRun) {
  warnTip* first = open(
      "第一个", [this] { log.push_back("first yes"); }, [this] { log.push_back("first no"); });
  warnTip* second = open("第二个", [this] { log.push_back("second yes"); });
  EXPECT_NE(first, second);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(dialogsOnScene(), 1u);
  EXPECT_EQ(text(second, warnTip::TAG_TEXT), "第二个");
  ASSERT_TRUE(press(second, warnTip::TAG_YES));
  // The guide event is sent before the callback runs, and nothing from the first dialog appears.
  EXPECT_EQ(log, (Log{"guide 9013", "second yes"}));
  EXPECT_EQ(warnTip::getInstance(), nullptr);
  EXPECT_EQ(dialogsOnScene(), 0u);
}

TEST_F(WarnTipTest, ButtonsRunTheirCallbackOrTheFallbackAndClose) {
  struct Case {
    const char* what;
    bool callbacks, fallbacks;
    int button;
    Log expected;
  };
  const Case cases[] = {
      {"confirm, callback wins", true, true, warnTip::TAG_YES, {"guide 9013", "yes"}},
      {"cancel, callback wins", true, true, warnTip::TAG_NO, {"guide 36", "no"}},
      {"confirm, fallback", false, true, warnTip::TAG_YES, {"guide 9013", "fallback yes"}},
      {"cancel, fallback", false, true, warnTip::TAG_NO, {"guide 36", "fallback no"}},
      {"neither: only closes", false, false, warnTip::TAG_YES, {"guide 9013"}},
      {"neither: only closes (cancel)", false, false, warnTip::TAG_NO, {"guide 36"}},
  };
  for (const Case& c : cases) {
    log.clear();
    warnTip::Callback yes, no;
    if (c.callbacks) {
      yes = [this] { log.push_back("yes"); };
      no = [this] { log.push_back("no"); };
    }
    warnTip* dialog = open(std::nullopt, yes, no);
    EXPECT_EQ(text(dialog, warnTip::TAG_TEXT), "是否重连?") << c.what;
    EXPECT_FALSE(engine::findByTag(dialog->getLayout(), warnTip::TAG_COUNTDOWN)->isVisible()) << c.what;
    EXPECT_EQ(dialog->getLocalZOrder(), ZORDER_TIP) << c.what;
    if (c.fallbacks) {
      // The fallbacks are set once the dialog is already open and count only where the constructor
      // got no callback. In the first two cases both exist and the constructor's wins.
      dialog->setClickYesCallback([this] { log.push_back("fallback yes"); });
      dialog->setClickNoCallback([this] { log.push_back("fallback no"); });
    }
    ASSERT_TRUE(press(dialog, c.button)) << c.what;
    EXPECT_EQ(log, c.expected) << c.what;
    // The dialog closes whether or not there was anything to run.
    EXPECT_EQ(warnTip::getInstance(), nullptr) << c.what;
  }
}

TEST_F(WarnTipTest, MaskAndModalRule) {
  addGround();
  struct Case {
    bool mask, model;
    bool touchReachesBelow, closes;
  };
  const Case cases[] = {
      {false, false, true, false},
      {true, false, true, false},  // the mask does not take touches
      {false, true, false, true},
      {true, true, false, true},
  };
  for (const Case& c : cases) {
    log.clear();
    bool ran = false;
    warnTip* dialog = open(
        "x", [&] { ran = true; }, [&] { ran = true; }, c.mask, c.model);
    // The mask is the dialog's first child, so looking at the front one is enough to tell whether
    // it was made.
    const bool hasMask = dynamic_cast<engine::LayerColor*>(dialog->getChildren().front().get()) != nullptr;
    EXPECT_EQ(hasMask, c.mask);
    app.touchAt(Vec2(20, 20));  // outside the dialog's buttons
    app.step(0);
    // The empty check comes first because back() must not be called on an empty log.
    EXPECT_EQ(!log.empty() && log.back() == "below", c.touchReachesBelow) << c.mask << c.model;
    EXPECT_EQ(warnTip::getInstance() == nullptr, c.closes) << c.mask << c.model;
    // Closing by a touch outside is not an answer, so neither callback may run.
    EXPECT_FALSE(ran);
    // A dialog that is not modal is still open here. onNo closes it but also runs the callback
    // that sets ran, so this comes after the check and while ran still exists.
    if (warnTip* left = warnTip::getInstance()) left->onNo();
  }
}

TEST_F(WarnTipTest, TheCountdownShowsTenToZeroAndConfirmsByItselfAtEleven) {
  int confirmed = 0;
  warnTip* dialog = open(
      std::nullopt, [&] { ++confirmed; }, {}, true, false, 10);
  EXPECT_EQ(dialog->getLocalZOrder(), ZORDER_CONNECT);
  EXPECT_TRUE(engine::findByTag(dialog->getLayout(), warnTip::TAG_COUNTDOWN)->isVisible());
  // The number shown before any time has passed is the first entry, so ten steps give eleven
  // entries, 10 down to 0.
  std::vector<std::string> seen{text(dialog, warnTip::TAG_COUNTDOWN_NUMBER)};
  for (int second = 1; second <= 10; ++second) {
    app.step(1.0);
    seen.push_back(text(dialog, warnTip::TAG_COUNTDOWN_NUMBER));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(warnTip::getInstance(), dialog);
  app.step(1.0);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(warnTip::getInstance(), nullptr);
  // By itself: no click and no tutorial event.
  EXPECT_EQ(clicks(), 0u);
  EXPECT_TRUE(log.empty());
  // More time must not confirm again: the countdown ends with the dialog.
  app.step(5.0);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(WarnTipTest, ACallbackThatOpensANewDialogKeepsIt) {
  // The callback opens its dialog while the first is still closing. That closing must not remove
  // the new dialog or clear the instance it has just become.
  warnTip* first = open("重连失败", [this] { open("再试一次", [this] { log.push_back("inner yes"); }); });
  ASSERT_TRUE(press(first, warnTip::TAG_YES));
  warnTip* second = warnTip::getInstance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(text(second, warnTip::TAG_TEXT), "再试一次");
  EXPECT_EQ(dialogsOnScene(), 1u);
  // The same through the countdown.
  open(
      "倒计时", [this] { open("新的"); }, {}, false, false, 0);
  // A countdown of 0 starts at its last number, so a single second confirms, just as 10 confirms
  // at eleven.
  app.step(1.0);
  ASSERT_NE(warnTip::getInstance(), nullptr);
  EXPECT_EQ(text(warnTip::getInstance(), warnTip::TAG_TEXT), "新的");
}

TEST_F(WarnTipTest, ADialogThatGoesWithItsSceneLeavesNoInstance) {
  bool ran = false;
  open(
      "x", [&] { ran = true; }, {}, true, true, 3);
  auto next = engine::Scene::create();
  app.director().replaceScene(next.get());
  // Drops the fixture's own reference, so that the replaced scene can be destroyed together with
  // its dialog.
  scene.reset();
  app.step(0);
  app.step(0);
  EXPECT_EQ(warnTip::getInstance(), nullptr);
  // A countdown of 3 would confirm after four seconds. Five are run, so a timer that outlived the
  // dialog would set ran.
  for (int i = 0; i < 5; ++i) app.step(1.0);
  EXPECT_FALSE(ran);
}

TEST_F(WarnTipTest, ACountdownDialogOverAWaitOverlayCanBePressed) {
  // The socket is never connected; it only serves as the key the overlay is bound to.
  auto socket = SocketTCP::create(app.director().getScheduler(), "127.0.0.1", 1);
  netTipLayer::show(socket, scene.get(), netTipLayer::WAIT_TEXT);
  bool ran = false;
  warnTip* dialog = open(
      std::nullopt, [&] { ran = true; }, {}, true, false, 10);
  ASSERT_TRUE(press(dialog, warnTip::TAG_YES));
  EXPECT_TRUE(ran);
  // Answering the dialog leaves the overlay alone, since it belongs to the socket.
  EXPECT_EQ(netTipLayer::countFor(socket.get()), 1u);
}

}  // namespace
