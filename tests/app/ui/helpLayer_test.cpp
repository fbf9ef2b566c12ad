/*
 * Drives the help pages and the notice box with injected touches, over a ground layer that logs
 * "below" for each touch that gets through to it. Tutorial touch events go to the same log, so an
 * empty log shows both that the dialog kept the touch and that no tutorial event was sent. A help
 * page closes on its button or on a touch outside it, the notice on its button only.
 */
#include "app/ui/helpLayer.h"

#include "UiSceneFixture.h"
#include "app/common/myLayer.h"
#include "app/common/net.h"
#include "app/ui/warnYes.h"
#include "engine/core/Logger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

class HelpLayerTest : public UiSceneFixture {};

TEST_F(HelpLayerTest, EveryPageHasItsLayoutAndCloseButton) {
  std::vector<std::string> problems;
  // Loading trouble that is only logged, at Warn or above, fails the test too. The sink writes to
  // a local vector, so it has to be taken out before the function returns.
  engine::Logger::setSink([&](engine::LogLevel level, std::string_view line) {
    if (level >= engine::LogLevel::Warn) problems.emplace_back(line);
  });
  for (std::string_view name : helpLayer::PAGES) {
    auto page = engine::make<helpLayer>(std::string(name));
    EXPECT_NE(dynamic_cast<engine::Button*>(engine::findByTag(page->getPage(), helpLayer::TAG_CLOSE)),
              nullptr)
        << name;
    EXPECT_EQ(page->getPage()->getName(), "help_" + std::string(name));
  }
  engine::Logger::setSink({});
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
}

TEST_F(HelpLayerTest, AModalUnregisteredScreenThatItsButtonOrAnOutsideTouchCloses) {
  addGround();
  auto page = engine::make<helpLayer>("equip");
  EXPECT_EQ(page->layerName, "helpLayer");
  EXPECT_TRUE(page->isModal());
  EXPECT_NE(page->getMask(), nullptr);
  EXPECT_FALSE(net::getInstance().isRegistered(page.get()));
  scene->addChild(page.get());
  ASSERT_TRUE(app.tapNode(engine::findByTag(page->getPage(), helpLayer::TAG_CLOSE)));
  EXPECT_EQ(page->getParent(), nullptr);
  // The whole log is this one entry: the button reported its touch, and the ground layer did not
  // get it as well.
  EXPECT_EQ(log, (Log{"guide 632"}));

  log.clear();
  auto other = engine::make<helpLayer>("pk");
  scene->addChild(other.get());
  app.touchAt(engine::Vec2(10, 10));
  EXPECT_EQ(other->getParent(), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(HelpLayerTest, TheNoticeKeepsEveryTouchUntilItsButton) {
  addGround();
  int yes = 0;
  auto notice = engine::make<warnYes>("背包已满", [&] { ++yes; });
  scene->addChild(notice.get());
  auto* text = dynamic_cast<engine::Text*>(engine::findByTag(notice->getLayout(), warnYes::TAG_TEXT));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "背包已满");
  // Neither a touch near the corner nor one in the middle may close the notice or reach the ground
  // layer.
  app.touchAt(engine::Vec2(10, 10));
  app.touchAt(engine::Vec2(640, 360));
  EXPECT_NE(notice->getParent(), nullptr);
  EXPECT_TRUE(log.empty());
  ASSERT_TRUE(app.tapNode(engine::findByTag(notice->getLayout(), warnYes::TAG_YES)));
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(notice->getParent(), nullptr);

  // The layout's own text without one, and the fallback callback.
  auto plain = engine::make<warnYes>();
  scene->addChild(plain.get());
  // Adds 10 where the first callback added 1, so a total of 11 shows that each ran exactly once.
  plain->setClickYesCallback([&] { yes += 10; });
  auto* own = dynamic_cast<engine::Text*>(engine::findByTag(plain->getLayout(), warnYes::TAG_TEXT));
  EXPECT_FALSE(own->getString().empty());
  ASSERT_TRUE(app.tapNode(engine::findByTag(plain->getLayout(), warnYes::TAG_YES)));
  EXPECT_EQ(yes, 11);
}

}  // namespace
