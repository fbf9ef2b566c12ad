#include "app/common/guideSteps.h"

#include <array>

namespace {

using Kind = guideStepRow::Kind;

guideStepRow click(int tagID, bool maskFlag, int textTag, bool passFlag, int delayFlag = 0,
                   int tagIDparent = GUIDE_NO_TAG) {
  guideStepRow r;
  r.kind = Kind::click;
  r.tagID = tagID;
  r.tagIDparent = tagIDparent;
  r.maskFlag = maskFlag;
  r.textTag = textTag;
  r.delayFlag = delayFlag;
  r.passFlag = passFlag;
  return r;
}

guideStepRow layer(std::string layerName, int tagID, bool maskFlag, int textTag, bool passFlag,
                   int tagIDparent = GUIDE_NO_TAG, int tag = GUIDE_NO_TAG) {
  guideStepRow r;
  r.kind = Kind::layer;
  r.layerName = std::move(layerName);
  r.tagID = tagID;
  r.tagIDparent = tagIDparent;
  r.maskFlag = maskFlag;
  r.textTag = textTag;
  r.tag = tag;
  r.passFlag = passFlag;
  return r;
}

guideStepRow earlyMask(std::string layerName, std::string sLayer, int tagID, bool maskFlag, int textTag,
                       bool passFlag) {
  guideStepRow r = layer(std::move(layerName), tagID, maskFlag, textTag, passFlag);
  r.sLayer = std::move(sLayer);
  r.step = true;
  return r;
}

constexpr bool SKIP = false;     // the mask has the skip button
constexpr bool NO_SKIP = true;   // it has none
constexpr bool MASK = true;
constexpr bool NO_MASK = false;
constexpr int NO_TEXT = 0;
constexpr int ARROW_HALF = 20;

}  // namespace

const std::vector<guideStepRow>& fightGuideSteps() {
  static const std::vector<guideStepRow> rows = {
      click(71, MASK, 1, SKIP),                                        // the fight tab
      click(10363, NO_MASK, NO_TEXT, SKIP),                            // the checkpoint-map button
      earlyMask("changeMapLayer", "", 6633, MASK, 2, NO_SKIP),         // quick fight, any next touch
      click(9013, NO_MASK, NO_TEXT, NO_SKIP),                          // confirm the quick fight
      layer("upgradeLayer", 9014, NO_MASK, NO_TEXT, NO_SKIP),          // the level-up popup's OK
      click(9015, NO_MASK, NO_TEXT, NO_SKIP),                          // the profit report's OK
      click(3329, MASK, 3, NO_SKIP),                                   // a boss button
      layer("beatBossLayer", 447, NO_MASK, NO_TEXT, NO_SKIP, GUIDE_NO_TAG, 70),  // the middle chest
      click(72, MASK, 7, SKIP, 5),                                     // the equipment tab
      layer("equipLayer", 4183, NO_MASK, NO_TEXT, SKIP, 740),          // the boots slot's cell
      layer("equipShow", 9217, MASK, 8, NO_SKIP),                      // enhance
      earlyMask("strongLayer", "strongSuccess", 1124, NO_MASK, NO_TEXT, NO_SKIP),
      click(1380, NO_MASK, NO_TEXT, NO_SKIP),                          // the result's OK
      click(1000, NO_MASK, NO_TEXT, NO_SKIP, 0, TAG_STRONG_ROOT),      // the enhancement page's exit
      click(70, NO_MASK, NO_TEXT, SKIP),                               // the home tab
      click(9165, MASK, 9, SKIP),                                      // the workshop building
      click(9245, NO_MASK, ARROW_HALF, SKIP),                          // re-roll in the workshop
      layer("refreshLayer", 4183, NO_MASK, NO_TEXT, NO_SKIP, 647),     // the boots slot's cell
      click(1739, MASK, 10, NO_SKIP),                                  // advanced re-roll
      click(1727, NO_MASK, NO_TEXT, NO_SKIP),                          // save
      click(1000, NO_MASK, NO_TEXT, NO_SKIP, 0, TAG_REFRESH_ROOT),     // the re-roll page's exit
  };
  return rows;
}

const std::vector<guideStepRow>& skillGuideSteps() {
  static const std::vector<guideStepRow> rows = {
      click(902, MASK, 4, SKIP),   // upgrade, with a second hole at a skill card
      click(1491, MASK, 5, SKIP),  // a skill card, no arrow
  };
  return rows;
}

const std::vector<guideStepRow>& shopGuideSteps() {
  static const std::vector<guideStepRow> rows = {
      click(914, MASK, 6, NO_SKIP),              // the money-exchange tab
      click(9139, NO_MASK, NO_TEXT, NO_SKIP),    // exchange once
      click(70, NO_MASK, NO_TEXT, NO_SKIP),      // the home tab
      click(249, MASK, 13, NO_SKIP, 3),          // the recharge building, then the hint of text 14
  };
  return rows;
}

const std::string& guideTextOf(int number) {
  static const std::array<std::string, 15> texts = {
      "",
      "少侠初入江湖，这江湖看似简单，实则深不可测。打斗自会进行，纵然你离开了游戏，也照打不误。老夫先指点你几招。",
      "一次快速战斗，便能立刻拿到两个时辰的战斗所得。VIP等级越高，快速战斗的次数越多，所得也越丰厚。",
      "只有击败本关的首领，才能开启下一关。挑战令可增加挑战次数，首次战胜新关卡的首领不耗次数。",
      "行走江湖，总得会几招。升级武功能提高战斗力，还能领悟更多招式。",
      "再点一下武功，便能看到它的说明。",
      "银两不够时，可用金锭兑换。每天第一次兑换免费，VIP等级越高，可兑换的次数越多。",
      "工欲善其事，必先利其器。强化和洗炼装备都能提高战斗力。",
      "强化能提高装备的基础属性，还能提升品质，品质便是洗炼的上限。",
      "在这里也能进入强化和洗炼。",
      "洗炼与强化相辅相成，能提高装备的附加属性。洗出满意的属性，记得保存。",
      "老夫能帮你的就到这里了。他日江湖之上，必有少侠的一席之地。",
      "战斗时亲手施放绝技，打斗效率将大大提高。战斗结束后的休整时间里，绝技无法施放。",
      "速成的秘诀，只在一点之间。",
      "首次充值任意金额，即可获得双倍金锭和首充大礼包。",
  };
  static const std::string none;
  if (number < 1 || number >= static_cast<int>(texts.size())) return none;
  return texts[static_cast<std::size_t>(number)];
}
