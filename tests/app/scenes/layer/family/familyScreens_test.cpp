// The sect screen, its prestige window and the worship on a live main scene over the scripted area
// server: the own ranking and its title, which screen a ranking reply opens on while the prestige
// window stands and after it went, the sect places by key, the offerings and their guard, and the
// sect screen removed under an open window.
#include "app/scenes/layer/family/familyLayer.h"

#include <gtest/gtest.h>

#include "../../MainFixture.h"
#include "app/common/cmd.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/family/familyPay.h"
#include "app/scenes/layer/family/familyPrestige.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/ui/helpLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

using screentest::Msg;

constexpr const char* MEMBERS =
    "{item1={rank=1,rolename='张三丰',areaid=1,level=60,family='武当',score=9000,idx=91081},"
    "item2={rank=2,rolename='宋远桥',areaid=2,level=50,family='武当',score=7000,idx=91082}}";

std::string sect(int idx, const std::string& name, int total) {
  return "{idx=" + std::to_string(idx) + ",family='" + name + "',sumScore=" + std::to_string(total) + "}";
}

class FamilyTest : public maintest::MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    ASSERT_NE(enterMain(), nullptr);
    playerData::getInstance().propData.set("areaid", Value(1));
    playerData::getInstance().propData.set("familyid", Value(8));
    step(0);
    sent();
  }
  familyLayer* openFamily() {
    auto f = engine::make<familyLayer>();
    main->addChild(f.get());
    step(0);
    return f.get();
  }
  familyPrestige* openPrestige(familyLayer* family) {
    tap(family->getLayout(), familyLayer::TAG_PRESTIGE);
    auto windows = childrenOf<familyPrestige>(family);
    return windows.size() == 1 ? windows[0] : nullptr;
  }
  static std::string text(engine::Node* root, int tag) {
    auto* t = root ? engine::findByTag<engine::Text>(root, tag) : nullptr;
    return t ? t->getString() : "<none>";
  }
};

TEST_F(FamilyTest, TheOwnRankingUnderTheInSectTitleAndTheRedPoint) {
  familyLayer* family = openFamily();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FAMILY_PAGE, "{}"}}));
  engine::Node* marker = engine::findByTag(family->getLayout(), familyLayer::TAG_REDPOINT);
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->isVisible());
  deliver(CMD_RED_POINTS, "{name='family_regist',enable=1}");
  EXPECT_TRUE(marker->isVisible());

  tap(family->getLayout(), familyLayer::TAG_RANKING);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_FAMILY_TOPLIST, "{idx=8}"}}));
  deliver(CMD_RANK_FAMILY_TOPLIST, MEMBERS);
  auto lists = childrenOf<rankLayer>(family);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(text(lists[0]->getLayout(), rankLayer::TAG_TITLE), "同门排行");
  ASSERT_EQ(lists[0]->getRows().size(), 2u);
  EXPECT_EQ(text(lists[0]->getRows()[1].row, rankLayer::TAG_NAME), "宋远桥[2区]");

  // The list closes on a touch outside it; the exit button takes the screen away.
  app().touchAt({5, 5});
  step(0);
  EXPECT_EQ(childrenOf<rankLayer>(family).size(), 0u);
  tap(family->getLayout(), TAG_EXIT);
  EXPECT_EQ(childrenOf<familyLayer>(main).size(), 0u);
}

TEST_F(FamilyTest, ARankingOpensOnceOnTheOpenWindowAndOnTheScreenAgainAfterAMaskClose) {
  familyLayer* family = openFamily();
  sent();
  familyPrestige* window = openPrestige(family);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_FAMILY_LIST, "{}"}}));
  EXPECT_TRUE(family->prestige);

  deliver(CMD_RANK_FAMILY_LIST, "{item8=" + sect(8, "武当派", 52000) + "}");
  app().tapNode(window->rowAt(8));
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_FAMILY_TOPLIST, "{idx=8}"}}));
  deliver(CMD_RANK_FAMILY_TOPLIST, MEMBERS);
  EXPECT_EQ(childrenOf<rankLayer>(family).size(), 0u);
  ASSERT_EQ(childrenOf<rankLayer>(window).size(), 1u);
  EXPECT_EQ(text(childrenOf<rankLayer>(window)[0]->getLayout(), rankLayer::TAG_TITLE), "同门排行");

  // A touch outside closes the list, the next one the window; the flag goes with it.
  app().touchAt({5, 5});
  step(0);
  EXPECT_EQ(childrenOf<rankLayer>(window).size(), 0u);
  app().touchAt({5, 5});
  step(0);
  EXPECT_EQ(childrenOf<familyPrestige>(family).size(), 0u);
  EXPECT_FALSE(family->prestige);

  tap(family->getLayout(), familyLayer::TAG_RANKING);
  deliver(CMD_RANK_FAMILY_TOPLIST, MEMBERS);
  EXPECT_EQ(childrenOf<rankLayer>(family).size(), 1u);
}

TEST_F(FamilyTest, TheSectPlacesByKey) {
  struct keys {
    const char* what;
    std::string reply;
    std::vector<int> places;  // filled, ascending
  };
  std::string twelve = "{";
  for (int n = 1; n <= 12; ++n) twelve += "item" + std::to_string(n) + "=" + sect(n, "派" + std::to_string(n), n * 100) + ",";
  twelve += "}";
  const keys cases[] = {
      {"twelve sects, two-digit keys reaching 10 to 12", twelve, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"places named only",
       "{item2=" + sect(2, "五毒教", 10) + ",item11=" + sect(11, "日月神教", 20) + "}", {2, 11}},
      {"no place 0, 13, 123 or with a word after",
       "{item0=" + sect(1, "a", 1) + ",item13=" + sect(1, "a", 1) + ",item123=" + sect(1, "a", 1) +
           ",item4x=" + sect(1, "a", 1) + ",Result=1}",
       {}},
  };
  familyLayer* family = openFamily();
  familyPrestige* window = openPrestige(family);
  ASSERT_NE(window, nullptr);
  for (const keys& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(CMD_RANK_FAMILY_LIST, c.reply);
    std::vector<int> filled;
    for (int n = 1; n <= familyPrestige::PLACES; ++n) {
      engine::Node* place = engine::findByTag(window->getLayout(), familyPrestige::placeTag(n));
      ASSERT_NE(place, nullptr) << n;
      EXPECT_EQ(place->getChildrenCount(), window->rowAt(n) ? 1u : 0u) << n;
      if (window->rowAt(n)) filled.push_back(n);
    }
    EXPECT_EQ(filled, c.places);
    EXPECT_EQ(engine::findByTag(window->getLayout(), familyPrestige::TAG_ROW) != nullptr, !c.places.empty())
        << "the template itself is not shown";
  }
  // The last twelve: a row shows its sect and total, and asks for that sect's ranking.
  deliver(CMD_RANK_FAMILY_LIST, twelve);
  EXPECT_EQ(text(window->rowAt(11), familyPrestige::TAG_NAME), "派11");
  EXPECT_EQ(text(window->rowAt(11), familyPrestige::TAG_TOTAL), "1100");
  sent();
  app().tapNode(window->rowAt(11));
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_RANK_FAMILY_TOPLIST, "{idx=11}"}}));
}

TEST_F(FamilyTest, OfferingsPressedAFewTenthsApartAndAMissingOneDoesNothing) {
  familyLayer* family = openFamily();
  sent();
  tap(family->getLayout(), familyLayer::TAG_WORSHIP);
  auto windows = childrenOf<familyPay>(current());
  ASSERT_EQ(windows.size(), 1u);
  familyPay* pay = windows[0];
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FAMILY_PAY_LIST, "{}"}}));
  deliver(CMD_FAMILY_PAY_LIST, "{item1={idx=1,name='清香',value='1000银两'},item2={idx=2,name='供果',value='5000银两'}}");
  const auto& first = familyPay::OFFERINGS[0];
  engine::Node* button = engine::findByTag(pay->getLayout(), first.button);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getName(), "1");
  EXPECT_EQ(text(button, first.name), "清香");
  EXPECT_EQ(text(button, first.value), "1000银两");

  // 0.1 s apart: one offering; 0.6 s later: another.
  app().tapNode(button);
  step(0.1);
  app().tapNode(button);
  step(0.6);
  app().tapNode(button);
  step(0);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FAMILY_PAY, "{idx=1}"}, {CMD_FAMILY_PAY, "{idx=1}"}}));
  // Each offering has its own guard; the third, missing from the list, does nothing.
  tap(pay->getLayout(), familyPay::OFFERINGS[1].button);
  tap(pay->getLayout(), familyPay::OFFERINGS[2].button);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_FAMILY_PAY, "{idx=2}"}}));
  EXPECT_EQ(childrenOf<familyPay>(current()).size(), 1u) << "the window stays open";

  tap(pay->getLayout(), TAG_HELP);
  EXPECT_EQ(childrenOf<helpLayer>(current()).size(), 1u);
}

TEST_F(FamilyTest, TheSectScreenRemovedWithTheWindowOpen) {
  familyLayer* family = openFamily();
  familyPrestige* window = openPrestige(family);
  ASSERT_NE(window, nullptr);
  engine::Ref<familyPrestige> held(window);  // the window outlives its screen for a while
  family->removeFromParent();
  step(0);
  EXPECT_EQ(childrenOf<familyLayer>(main).size(), 0u);
  // Shown and taken away again after its screen went: the screen's flag is not touched.
  main->addChild(held.get());
  step(0);
  held->removeFromParent();
  held = nullptr;
  step(0);
  // The replies find neither: nothing opens.
  deliver(CMD_RANK_FAMILY_LIST, "{item1=" + sect(1, "峨嵋派", 1) + "}");
  deliver(CMD_RANK_FAMILY_TOPLIST, MEMBERS);
  EXPECT_EQ(childrenOf<rankLayer>(main).size(), 0u);
  EXPECT_EQ(childrenOf<familyPrestige>(main).size(), 0u);
}

}  // namespace
