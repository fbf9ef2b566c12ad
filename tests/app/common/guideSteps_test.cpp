#include "app/common/guideSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../LayoutLint.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Widget.h"

namespace {

// One row as a line: kind, layer names, target (inside its parent), mask, text, delay flag, skip,
// highlight.
std::string line(const guideStepRow& r) {
  std::string s = r.kind == guideStepRow::Kind::click ? "click" : (r.step ? "early" : "layer");
  if (!r.layerName.empty()) s += " " + r.layerName;
  if (!r.sLayer.empty()) s += ">" + r.sLayer;
  s += " " + std::to_string(r.tagID);
  if (r.tagIDparent != GUIDE_NO_TAG) s += "@" + std::to_string(r.tagIDparent);
  if (r.maskFlag) s += " mask";
  if (r.textTag) s += " t" + std::to_string(r.textTag);
  if (r.delayFlag) s += " d" + std::to_string(r.delayFlag);
  s += r.passFlag ? " noskip" : " skip";
  if (r.tag != GUIDE_NO_TAG) s += " lock" + std::to_string(r.tag);
  return s;
}

std::vector<std::string> lines(const std::vector<guideStepRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(line(r));
  return out;
}

TEST(GuideSteps, TheThreeGuidesStepByStep) {
  EXPECT_EQ(lines(fightGuideSteps()), (std::vector<std::string>{
                                          "click 71 mask t1 skip",
                                          "click 10363 skip",
                                          "early changeMapLayer 6633 mask t2 noskip",
                                          "click 9013 noskip",
                                          "layer upgradeLayer 9014 noskip",
                                          "click 9015 noskip",
                                          "click 3329 mask t3 noskip",
                                          "layer beatBossLayer 447 noskip lock70",
                                          "click 72 mask t7 d5 skip",
                                          "layer equipLayer 4183@740 skip",
                                          "layer equipShow 9217 mask t8 noskip",
                                          "early strongLayer>strongSuccess 1124 noskip",
                                          "click 1380 noskip",
                                          "click 1000@9301 noskip",
                                          "click 70 skip",
                                          "click 9165 mask t9 skip",
                                          "click 9245 t20 skip",
                                          "layer refreshLayer 4183@647 noskip",
                                          "click 1739 mask t10 noskip",
                                          "click 1727 noskip",
                                          "click 1000@9302 noskip",
                                      }));
  EXPECT_EQ(lines(skillGuideSteps()), (std::vector<std::string>{"click 902 mask t4 skip", "click 1491 mask t5 skip"}));
  EXPECT_EQ(lines(shopGuideSteps()), (std::vector<std::string>{"click 914 mask t6 noskip", "click 9139 noskip",
                                                               "click 70 noskip", "click 249 mask t13 d3 noskip"}));
}

TEST(GuideSteps, FourteenTextsEveryOneShownHasOne) {
  for (int n = 1; n <= 14; ++n) EXPECT_FALSE(guideTextOf(n).empty()) << n;
  for (int n : {0, 15, 20, -1}) EXPECT_TRUE(guideTextOf(n).empty()) << n;
  for (const auto* guide : {&fightGuideSteps(), &skillGuideSteps(), &shopGuideSteps()})
    for (const auto& r : *guide)
      if (r.maskFlag) {
        EXPECT_FALSE(guideTextOf(r.textTag).empty()) << line(r);
      }
}

// Each tag a step addresses, looked up as the guide does (depth first, a node before its children,
// children in drawing order, first match) in the layout of the screen that is on top at that step,
// finds the intended widget. Tags that screens give at run time (the special-skill buttons, the
// item cells' 4183, the skill cards' 1491) are followed by the end-to-end play.
TEST(GuideSteps, EveryAddressedTagFindsTheIntendedWidgetFirst) {
  struct Case {
    const char* layout;
    int parent;  // GUIDE_NO_TAG: the layout's root
    int tag;
    const char* name;  // of the node found
  };
  const Case cases[] = {
      {"game_scene/main/scene.csb", GUIDE_NO_TAG, 70, "home"},
      {"game_scene/main/scene.csb", GUIDE_NO_TAG, 71, "fight"},
      {"game_scene/main/scene.csb", GUIDE_NO_TAG, 72, "equip"},
      {"game_scene/fight/fightMain.csb", GUIDE_NO_TAG, 10363, nullptr},
      {"game_scene/fight/changeMap.csb", GUIDE_NO_TAG, 6633, nullptr},
      {"game_scene/fight/changeMap.csb", GUIDE_NO_TAG, 3329, nullptr},
      {"ui/tiplayer/warnTip.csb", GUIDE_NO_TAG, 9013, "confirm"},
      {"game_scene/upgrade/upgradeScene.csb", GUIDE_NO_TAG, 9014, nullptr},
      {"game_scene/profit/profitScene.csb", GUIDE_NO_TAG, 9015, nullptr},
      {"game_scene/fight/bossSuccess.csb", GUIDE_NO_TAG, 447, "chest2"},
      {"game_scene/equip/equipScene.csb", GUIDE_NO_TAG, 740, "Boots"},
      {"game_scene/common/equipShow.csb", GUIDE_NO_TAG, 9217, nullptr},
      {"game_scene/main/factory/strongScene.csb", GUIDE_NO_TAG, 1124, nullptr},
      {"game_scene/main/factory/strongSuccess.csb", GUIDE_NO_TAG, 1380, nullptr},
      {"game_scene/main/factory/strongScene.csb", TAG_STRONG_ROOT, 1000, "exit"},
      {"game_scene/main/hallScene.csb", GUIDE_NO_TAG, 9165, nullptr},
      {"game_scene/main/hallScene.csb", GUIDE_NO_TAG, 194, "rechargeHole"},
      {"game_scene/main/hallScene.csb", GUIDE_NO_TAG, 249, "recharge"},
      {"game_scene/main/factory/factoryScene.csb", GUIDE_NO_TAG, 9245, "refresh"},
      {"game_scene/main/factory/refreshScene.csb", GUIDE_NO_TAG, 647, "Boots"},
      {"game_scene/main/factory/refreshScene.csb", GUIDE_NO_TAG, 1739, "master"},
      {"game_scene/main/factory/refreshScene.csb", GUIDE_NO_TAG, 1727, "save"},
      {"game_scene/main/factory/refreshScene.csb", TAG_REFRESH_ROOT, 1000, "exit"},
      {"game_scene/skill/skillScene.csb", GUIDE_NO_TAG, 902, nullptr},
      {"game_scene/shop/shopScene.csb", GUIDE_NO_TAG, 914, nullptr},
      {"game_scene/shop/shopScene.csb", GUIDE_NO_TAG, 9139, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " " + std::to_string(c.tag));
    engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(c.layout);
    // The fixed root tag is on the layout's root itself; the guide finds it from the scene above.
    engine::Node* within = root.get();
    if (c.parent != GUIDE_NO_TAG) {
      ASSERT_EQ(root->getTag(), c.parent);
    }
    engine::Node* found = engine::findByTag(within, c.tag);
    ASSERT_NE(found, nullptr);
    if (c.name) {
      EXPECT_EQ(found->getName(), c.name);
    }
    // The slots (740, 647) are plain nodes holding the cells; everything else a step points at takes touches.
    if (c.tag != 740 && c.tag != 647) {
      EXPECT_TRUE(layoutlint::firstWithTagIs<engine::Widget>(within, c.tag));
    }
  }
}

}  // namespace
