// The fight view's special skills and heal: the list that sets up the buttons, a skill use and its
// conditions (inner power, fight state, a kind the list names), the countdowns shown second by
// second, the sweep (fresh and resumed in a new view), the fight state, the heal, and countdowns that
// outlive the view. The handlers are called directly where the countdown's seconds matter; taps go
// through the buttons as a player's would.
#include <gtest/gtest.h>

#include "FightFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/data/playerData.h"
#include "app/ui/performEffect.h"
#include "engine/audio/Audio.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

using fighttest::FightFixture;
using screentest::Msg;

Value rec(const std::string& text) {
  std::optional<Value> v = ParseScriptData(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : Value::table();
}

constexpr const char* SKILLS =
    "{perform1={kind=1,image='skill_sword',delay=4,desc='太极剑法'},"
    "perform2={kind=2,image='skill_fist',delay=5,desc='武当长拳'},"
    "perform3={kind=3,image='skill_blade',delay=8,desc='两仪刀法'}}";

class Skills : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    engine::Audio::shared().clearHistory();
    view = openFight();
  }
  // The view as a fight has it: the list, the start and enough inner power.
  void inFight(double mp = 500) {
    view->onPerformAttack(rec(SKILLS));
    view->onFightAttrib(rec("{combat='start'}"));
    view->realmp = mp;
  }
  void touchSkill(int kind) {
    app().tapNode(view->getSkillButton(kind));
    app().step(0);
  }
  bool enabled(int kind) const { return view->getSkillButton(kind)->isEnabled(); }
  std::string label(int kind) const {
    engine::Text* l = view->getSkillCount(kind);
    return l->isVisible() ? l->getString() : "";
  }
  float sweepAt(int slot) const {
    auto* timer = dynamic_cast<engine::ProgressTimer*>(view->getSweep(slot));
    return timer ? timer->getPercentage() : -1;
  }
  std::vector<Msg> sentOf(int msg) {
    std::vector<Msg> out;
    for (const Msg& m : sent())
      if (m.msg == static_cast<std::uint32_t>(msg)) out.push_back(m);
    return out;
  }
  std::vector<std::string> sounds() const {
    std::vector<std::string> out;
    for (const auto& p : engine::Audio::shared().history())
      if (p.kind == engine::Audio::Played::Kind::Effect && p.path != "music/button.mp3")
        out.push_back(p.path);
    return out;
  }

  fightLayer* view = nullptr;
};

TEST_F(Skills, TheListShowsEachNamedButtonDisabledWithItsKindAsTag) {
  for (int kind = 1; kind <= 3; ++kind) EXPECT_FALSE(view->getSkillButton(kind)->isVisible());
  view->onFightAttrib(rec("{combat='start'}"));  // before the list: the hidden buttons only
  view->onPerformAttack(
      rec("{perform1={kind=1,image='skill_sword',delay=4,desc='太极剑法'},"
          "perform3={kind=3,image='../../etc/x',delay=-2,desc='两仪刀法'},"
          "perform9={kind=9,image='skill_fist',delay=1,desc='?'}}"));
  engine::Button* one = view->getSkillButton(1);
  EXPECT_TRUE(one->isVisible());
  EXPECT_FALSE(one->isEnabled());
  EXPECT_EQ(one->getTag(), 1);
  EXPECT_EQ(one->getNormalImage(), "button/skill_sword.png");
  EXPECT_EQ(view->getCooldown(1), 4);
  EXPECT_EQ(engine::findByTag(view->getLayout(), 1), one);  // the tutorial finds it by its kind
  // Not named: hidden with its layout tag.
  EXPECT_FALSE(view->getSkillButton(2)->isVisible());
  EXPECT_EQ(view->getSkillButton(2)->getTag(), fightLayer::TAG_SKILLS[1]);
  // A picture name that is no plain file name keeps the layout's picture; a negative delay is 0.
  engine::Button* three = view->getSkillButton(3);
  EXPECT_TRUE(three->isVisible());
  EXPECT_EQ(three->getNormalImage(), "ui/tiplayer/btn_dark.png");
  EXPECT_EQ(view->getCooldown(3), 0);
  EXPECT_EQ(view->getSweep(1), nullptr);  // no countdown runs: no sweep
  // The next start enables them.
  view->onFightAttrib(rec("{combat='start'}"));
  EXPECT_TRUE(one->isEnabled());
  EXPECT_TRUE(three->isEnabled());
}

TEST_F(Skills, ASkillNeedsMoreThanTenInnerPower) {
  inFight(10);
  touchSkill(1);
  EXPECT_EQ(tips(), std::vector<std::string>{fightLayer::LOW_MP_TIP});
  EXPECT_TRUE(sentOf(CMD_PERFORM_ATTACK).empty());
  EXPECT_TRUE(enabled(1));
  EXPECT_EQ(label(1), "");
  EXPECT_EQ(sounds(), std::vector<std::string>{"music/weapon.mp3"});  // the sound comes first

  view->realmp = 11;
  touchSkill(1);
  EXPECT_EQ(sentOf(CMD_PERFORM_ATTACK), (std::vector<Msg>{{CMD_PERFORM_ATTACK, "{kind=1}"}}));
  EXPECT_FALSE(enabled(1));
  EXPECT_EQ(label(1), "5");
  EXPECT_EQ(sweepAt(1), 0);
  EXPECT_EQ(guideLog.back(), "touch 1");
  ASSERT_EQ(childrenOf<performEffect>(view).size(), 1u);
  EXPECT_EQ(view->skillFlash.get(), childrenOf<performEffect>(view)[0]);
  // The next skill's flash takes the place of this one; each kind has its sound.
  touchSkill(2);
  touchSkill(3);
  EXPECT_EQ(childrenOf<performEffect>(view).size(), 1u);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"music/weapon.mp3", "music/weapon.mp3", "music/fist.mp3",
                                                "music/blade.mp3"}));
  EXPECT_EQ(sentOf(CMD_PERFORM_ATTACK),
            (std::vector<Msg>{{CMD_PERFORM_ATTACK, "{kind=2}"}, {CMD_PERFORM_ATTACK, "{kind=3}"}}));
  // Without sound on, none plays.
  playerData::getInstance().soundPlay = false;
  engine::Audio::shared().clearHistory();
  playerData::getInstance().setTimesList(1, 0, fightLayer::TICK_EVENTS[0]);
  touchSkill(1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Skills, ACooldownCountsDownAndEndsUsableOnlyDuringAFight) {
  inFight();
  touchSkill(1);  // delay 4: 5 seconds
  std::vector<std::string> shown{label(1)};
  for (int s = 0; s < 4; ++s) {
    app().step(1.0);
    shown.push_back(label(1));
    EXPECT_FALSE(enabled(1));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  app().step(1.0);
  EXPECT_EQ(label(1), "");
  EXPECT_TRUE(enabled(1));
  EXPECT_EQ(view->getSweep(1), nullptr);  // the sweep went at 100 %

  // The fight ends during the next countdown: it stays disabled until the next start.
  touchSkill(1);
  view->onFightAttrib(rec("{combat='end'}"));
  app().step(5.0);
  for (int s = 0; s < 5; ++s) app().step(1.0);
  EXPECT_EQ(label(1), "");
  EXPECT_FALSE(enabled(1));
  view->onFightAttrib(rec("{combat='start'}"));
  EXPECT_TRUE(enabled(1));
}

TEST_F(Skills, StartEnablesTheSkillsOffCooldownAndEndDisablesAll) {
  inFight();
  touchSkill(2);
  EXPECT_FALSE(enabled(2));
  view->onFightAttrib(rec("{combat='end'}"));
  for (int kind = 1; kind <= 3; ++kind) EXPECT_FALSE(enabled(kind)) << kind;
  view->onFightAttrib(rec("{combat='start'}"));
  EXPECT_TRUE(enabled(1));
  EXPECT_FALSE(enabled(2));  // still cooling down
  EXPECT_TRUE(enabled(3));
  // Other values change nothing.
  view->onFightAttrib(rec("{combat='pause'}"));
  EXPECT_EQ(view->fightState, COMBAT_START);
  EXPECT_TRUE(enabled(1));
  // A list during the fight leaves its buttons disabled until the next start.
  view->onPerformAttack(rec(SKILLS));
  for (int kind = 1; kind <= 3; ++kind) EXPECT_FALSE(enabled(kind)) << kind;
}

TEST_F(Skills, AViewBuiltBeforeAnyFightStateKeepsItsSkillsDisabled) {
  view->onPerformAttack(rec(SKILLS));
  playerData::getInstance().setTimesList(3, 1, fightLayer::TICK_EVENTS[2]);
  app().step(1.0);
  app().step(1.0);
  for (int kind = 1; kind <= 3; ++kind) EXPECT_FALSE(enabled(kind)) << kind;
}

TEST_F(Skills, AViewOpenedAgainShowsTheRunningCountdownAndResumesItsSweep) {
  inFight();
  touchSkill(2);  // delay 5: 6 seconds
  for (int s = 0; s < 3; ++s) app().step(1.0);
  EXPECT_EQ(label(2), "3");
  view->removeFromParent();
  app().step(0);
  view = openFight();
  EXPECT_EQ(label(2), "3");  // at once
  EXPECT_FALSE(view->getSkillButton(2)->isVisible());
  view->onPerformAttack(rec(SKILLS));
  EXPECT_FLOAT_EQ(sweepAt(2), 50);  // 3 of 6 seconds left
  EXPECT_EQ(view->getSweep(1), nullptr);
  view->onFightAttrib(rec("{combat='start'}"));
  EXPECT_FALSE(enabled(2));
  EXPECT_TRUE(enabled(1));
  for (int s = 0; s < 3; ++s) app().step(1.0);
  EXPECT_TRUE(enabled(2));
  app().step(0.05);
  EXPECT_EQ(view->getSweep(2), nullptr);  // done at 100 %
}

TEST_F(Skills, ATouchAfterAListWithoutItsKindSendsNothing) {
  inFight();
  view->onPerformAttack(rec("{perform1={kind=1,image='skill_sword',delay=4,desc='太极剑法'}}"));
  view->onFightAttrib(rec("{combat='start'}"));
  ASSERT_TRUE(enabled(2));  // the button of kind 2 is still there, tagged 2
  touchSkill(2);
  EXPECT_TRUE(sentOf(CMD_PERFORM_ATTACK).empty());
  EXPECT_TRUE(tips().empty());
  EXPECT_EQ(label(2), "");
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Skills, TheHealWorksEverySixSecondsInFightAndRestAlike) {
  deliver(CMD_MAP_INFO, "{short='扬州',minimap='yangzhou'}");  // the panel with the heal
  engine::Button* heal = view->getHealButton();
  ASSERT_NE(heal, nullptr);
  view->realmp = 0;  // the heal does not ask for inner power
  for (const char* state : {"{combat='start'}", "{combat='end'}"}) {
    view->onFightAttrib(rec(state));
    app().tapNode(heal);
    app().step(0);
    EXPECT_EQ(sentOf(CMD_PERFORM_HEAL), (std::vector<Msg>{{CMD_PERFORM_HEAL, "{}"}})) << state;
    EXPECT_FALSE(heal->isEnabled());
    EXPECT_EQ(view->getHealCount()->getString(), "6");
    EXPECT_TRUE(view->getHealCount()->isVisible());
    EXPECT_EQ(sweepAt(fightLayer::HEAL_SLOT), 0);
    EXPECT_EQ(guideLog.back(), "touch " + std::to_string(fightLayer::TAG_HEAL));
    for (int s = 0; s < 5; ++s) app().step(1.0);
    EXPECT_FALSE(heal->isEnabled());
    app().step(1.0);
    EXPECT_TRUE(heal->isEnabled()) << state;
    EXPECT_FALSE(view->getHealCount()->isVisible());
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Skills, CountdownsAfterTheViewWentChangeNothing) {
  inFight();
  touchSkill(3);
  view->useHeal();
  engine::WeakRef<fightLayer> gone(view);
  view->removeFromParent();
  app().step(0);
  ASSERT_EQ(gone.get(), nullptr);
  for (int s = 0; s < 10; ++s) app().step(1.0);  // the countdowns run on and end
  EXPECT_TRUE(playerData::getInstance().timesList.empty() ||
              playerData::getInstance().timesList.begin()->second.times <= 0);
  // A new view hears only what still runs: nothing.
  view = openFight();
  EXPECT_EQ(label(3), "");
  EXPECT_FALSE(view->getHealCount()->isVisible());
  EXPECT_TRUE(view->getHealButton()->isEnabled());
}

// Picture names from the server: only plain names of the button folder are taken.
TEST(PictureNames, OnlyPlainFileNamesMakePaths) {
  for (const char* ok : {"skill_sword", "treat", "a-b.c", "X9"})
    EXPECT_EQ(plainFileName(Value(ok)), std::optional<std::string>(ok)) << ok;
  for (const char* bad : {"", ".hidden", "a/b", "..", "a..b", "a\\b", "a b", "名字", "/etc/passwd"})
    EXPECT_FALSE(plainFileName(Value(bad))) << bad;
  EXPECT_FALSE(plainFileName(Value(12)));
  EXPECT_FALSE(plainFileName(Value(std::string(65, 'a'))));
}

}  // namespace
