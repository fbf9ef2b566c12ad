// The combatant card: what it draws, the class of each floating number, the half-second queue, the
// lunge and the recoil (also when they overlap), the grey of the fallen, the blood overlay and the
// fight state, and which messages reach it over the connection. The handlers are called directly
// where the timing matters, so that the frames are exactly those the test steps.
#include "app/scenes/layer/fight/peopleLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FightFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/ui/damageEffect.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

using fighttest::FightFixture;

Value rec(const std::string& text) {
  std::optional<Value> v = ParseScriptData(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : Value::table();
}

combatant who(int id, int camp, double hp, double maxHp, double mp = 40, double maxMp = 100, int image = 3) {
  combatant c;
  c.id = Value(id);
  c.camp = camp;
  c.name = camp == 1 ? "少侠" : "山贼";
  c.hp = hp;
  c.mp = mp;
  c.max_hp = maxHp;
  c.max_mp = maxMp;
  c.level = 15;
  c.image = image;
  return c;
}

std::string damage(int id, double hp, const std::string& d) {
  return "{id=" + std::to_string(id) + ",hp=" + std::to_string(static_cast<long long>(hp)) +
         ",mp=40,damage=" + d + ",level=15}";
}

class Cards : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    view = openFight();
  }
  peopleLayer* card(const combatant& c) { return open<peopleLayer>(c, view); }

  // The floating numbers on a card, oldest first.
  static std::vector<engine::Text*> numbers(peopleLayer* card) {
    std::vector<engine::Text*> out;
    for (engine::Text* t : childrenOf<engine::Text>(card))
      if (t->getFontName() == peopleLayer::NUMBER_FONT) out.push_back(t);
    return out;
  }
  static std::vector<std::string> numberTexts(peopleLayer* card) {
    std::vector<std::string> out;
    for (engine::Text* t : numbers(card)) out.push_back(t->getString());
    return out;
  }
  static std::vector<damageEffect*> flashes(peopleLayer* card) {
    return childrenOf<damageEffect>(card->getLayout());
  }
  // The leftmost and rightmost x of the card's panel over `seconds` of frames.
  std::pair<float, float> travel(peopleLayer* card, double seconds) {
    float low = card->getPanel()->getPosition().x, high = low;
    for (double t = 0; t < seconds - 1e-9; t += 0.05) {
      app().step(0.05);
      low = std::min(low, card->getPanel()->getPosition().x);
      high = std::max(high, card->getPanel()->getPosition().x);
    }
    return {std::round(low * 100) / 100, std::round(high * 100) / 100};
  }
  // Frames of `dt` up to `seconds`.
  void run(double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds - 1e-9; t += dt) app().step(dt);
  }

  fightLayer* view = nullptr;
};

TEST_F(Cards, TheCardDrawsItsCombatantInItsCampsLayout) {
  peopleLayer* own = card(who(1001, 1, 600, 1000, 40, 100, 3));
  EXPECT_EQ(own->getLayerName(), "peopleLayer");
  EXPECT_EQ(guideLog.back(), "layer peopleLayer");
  ASSERT_NE(own->getNameText(), nullptr);
  EXPECT_EQ(own->getNameText()->getString(), "少侠");
  EXPECT_EQ(own->getLevelText()->getString(), "LV.15");
  EXPECT_EQ(own->getHpText()->getString(), "600/1000");
  EXPECT_FLOAT_EQ(own->getHpBar()->getPercent(), 60);
  EXPECT_EQ(own->getMpText()->getString(), "40/100");
  EXPECT_FLOAT_EQ(own->getMpBar()->getPercent(), 40);
  EXPECT_EQ(own->getPortrait()->getImageName(), "head/head_3.png");
  EXPECT_EQ(own->getBlood()->getOpacity(), 102);  // (1 - 0.6) x 255
  EXPECT_EQ(view->realmp, 40);
  EXPECT_EQ(own->getChildren().size(), 1u);  // the one layout, added once
  EXPECT_EQ(own->getPanel()->getTag(), peopleLayer::OWN_TAGS.panel);
  EXPECT_FALSE(own->grey);

  // An enemy: its own layout, no overlay, the parent's MP left alone; portrait 0 keeps the layout's.
  peopleLayer* enemy = card(who(2001, 2, 0, 900, 77, 100, 0));
  EXPECT_EQ(enemy->getPanel()->getTag(), peopleLayer::ENEMY_TAGS.panel);
  EXPECT_EQ(enemy->getBlood(), nullptr);
  EXPECT_EQ(enemy->getPortrait()->getImageName(), "game_scene/fight/head_none.png");
  EXPECT_EQ(view->realmp, 40);
  EXPECT_TRUE(enemy->grey);  // came in fallen
  EXPECT_EQ(enemy->getPanel()->getColor(), COLOR_DISABLE);

  // A camp the card does not know draws nothing.
  peopleLayer* other = card(who(3001, 3, 10, 10));
  EXPECT_TRUE(other->getChildren().empty());
}

TEST_F(Cards, EachChangeOfHpHasItsNumberClass) {
  const engine::Color3B yellow{255, 255, 0}, red{255, 0, 0}, green{0, 255, 0};
  struct row {
    const char* damage;
    double maxHp;
    const char* text;
    engine::Color3B colour;
    float size;
    bool hit;
  };
  for (const row& r : {row{"-250", 1000, "-250", yellow, 40, true}, row{"-200", 1000, "-200", red, 32, true},
                       row{"0", 1000, "+0", green, 40, false}, row{"50", 1000, "+50", green, 40, false},
                       row{"'-250'", 1000, "-250", yellow, 40, true},
                       // Without a greatest HP the sign decides: a loss is an ordinary hit.
                       row{"-250", 0, "-250", red, 32, true}, row{"30", 0, "+30", green, 40, false},
                       row{"-1", -5, "-1", red, 32, true}}) {
    const peopleLayer::floatingNumber n =
        peopleLayer::damageNumber(rec(std::string("{d=") + r.damage + "}")["d"], r.maxHp);
    EXPECT_EQ(n.text, r.text) << r.damage << " of " << r.maxHp;
    EXPECT_EQ(n.color, r.colour) << r.damage << " of " << r.maxHp;
    EXPECT_EQ(n.size, r.size) << r.damage << " of " << r.maxHp;
    EXPECT_EQ(n.hit, r.hit) << r.damage << " of " << r.maxHp;
  }
  // Bars and the overlay without a greatest HP.
  EXPECT_EQ(peopleLayer::ratio(5, 0), 1);
  EXPECT_EQ(peopleLayer::ratio(0, 0), 0);
  peopleLayer* none = card(who(1001, 1, 20, 0, 5, 0));
  EXPECT_FLOAT_EQ(none->getHpBar()->getPercent(), 100);
  EXPECT_EQ(none->getBlood()->getOpacity(), 0);
  EXPECT_EQ(none->getHpText()->getString(), "20/0");
  // More HP than the greatest: the overlay clamps at 0 instead of wrapping round.
  peopleLayer* over = card(who(1002, 1, 1500, 1000));
  EXPECT_EQ(over->getBlood()->getOpacity(), 0);
  EXPECT_FLOAT_EQ(over->getHpBar()->getPercent(), 100);
}

TEST_F(Cards, AHeavyHitFloatsAYellowNumberRecoilsAndFlashes) {
  peopleLayer* own = card(who(1001, 1, 1000, 1000, 40, 100));
  const engine::Vec2 p = own->getPanelOrigin();
  own->onFightDamage(rec("{id=1001,hp=750,mp=90,damage=-250,level=16}"));
  EXPECT_EQ(own->getHpText()->getString(), "750/1000");
  EXPECT_FLOAT_EQ(own->getHpBar()->getPercent(), 75);
  EXPECT_EQ(own->getLevelText()->getString(), "LV.16");
  EXPECT_EQ(own->getBlood()->getOpacity(), 64);        // 63.75
  EXPECT_EQ(own->getMpText()->getString(), "40/100");  // the MP shows with the next MP message
  EXPECT_EQ(view->realmp, 40);
  EXPECT_TRUE(numbers(own).empty());

  run(0.5);
  std::vector<engine::Text*> shown = numbers(own);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(own->msgTable.empty());  // off the queue once shown
  EXPECT_EQ(shown[0]->getString(), "-250");
  EXPECT_EQ(shown[0]->getTextColor(), (engine::Color4B{255, 255, 0, 255}));
  EXPECT_EQ(shown[0]->getFontSize(), 40);
  EXPECT_EQ(shown[0]->getPosition(), engine::Vec2(p.x + 60, p.y - 20));
  ASSERT_EQ(flashes(own).size(), 1u);
  EXPECT_EQ(flashes(own)[0]->getPosition(), engine::Vec2(p.x + 50, p.y - 10));
  // The recoil: 0.2 s still, then 10 to the left and back.
  run(0.1);
  EXPECT_EQ(own->getPanel()->getPosition(), p);
  EXPECT_EQ(travel(own, 0.45), (std::pair<float, float>{p.x - 10, p.x}));
  EXPECT_EQ(own->getPanel()->getPosition(), p);
  run(0.3);
  EXPECT_NEAR(shown[0]->getPosition().y, p.y - 20 + 40, 0.01);  // risen
  run(0.25);
  EXPECT_TRUE(numbers(own).empty());  // gone after 1 s

  // An enemy recoils to the right, its flash left of the panel; a gain floats without either.
  peopleLayer* enemy = card(who(2001, 2, 1000, 1000));
  const engine::Vec2 e = enemy->getPanelOrigin();
  enemy->onFightDamage(rec("{id=2001,hp=800,mp=40,damage=-200,level=13}"));
  enemy->onFightDamage(rec("{id=2001,hp=850,mp=40,damage=50,level=13}"));
  run(0.5);
  ASSERT_EQ(numbers(enemy).size(), 1u);
  EXPECT_EQ(numbers(enemy)[0]->getPosition(), engine::Vec2(e.x - 50, e.y));
  ASSERT_EQ(flashes(enemy).size(), 1u);
  EXPECT_EQ(flashes(enemy)[0]->getPosition(), engine::Vec2(e.x - 50, e.y));
  EXPECT_EQ(travel(enemy, 0.5), (std::pair<float, float>{e.x, e.x + 10}));
  EXPECT_EQ(numberTexts(enemy).back(), "+50");
  EXPECT_EQ(flashes(enemy).size(), 0u);  // the first flash ended, the gain made none
  EXPECT_EQ(enemy->getPanel()->getPosition(), e);
}

TEST_F(Cards, DamageWithMissingFieldsKeepsWhatTheCardHad) {
  peopleLayer* own = card(who(1001, 1, 900, 1000));
  own->onFightDamage(rec("{id=1001,hp='x',damage='lots'}"));
  EXPECT_EQ(own->data.hp, 900);
  EXPECT_EQ(own->data.level, 15);
  EXPECT_TRUE(own->msgTable.empty());  // no number without a numeric damage
  own->onFightDamage(rec("{id=1001,damage=-10}"));
  EXPECT_EQ(own->data.hp, 900);
  ASSERT_EQ(own->msgTable.size(), 1u);
  own->onFightDamage(rec("{id=1002,hp=1,damage=-10}"));  // another combatant
  EXPECT_EQ(own->data.hp, 900);
  EXPECT_EQ(own->msgTable.size(), 1u);
}

TEST_F(Cards, MpRisingFloatsABlueNumberAndFallingNone) {
  peopleLayer* own = card(who(1001, 1, 1000, 1000, 40, 100));
  own->onFightAttrib(rec("{id=1001,mp=70}"));
  EXPECT_EQ(view->realmp, 70);
  EXPECT_EQ(own->getMpText()->getString(), "70/100");
  EXPECT_FLOAT_EQ(own->getMpBar()->getPercent(), 70);
  own->onFightAttrib(rec("{id=1001,mp=20}"));
  EXPECT_EQ(view->realmp, 20);
  EXPECT_EQ(own->getMpText()->getString(), "20/100");
  run(1.0);
  EXPECT_EQ(numberTexts(own), std::vector<std::string>{"+30"});
  EXPECT_EQ(numbers(own)[0]->getTextColor(), (engine::Color4B{0, 100, 255, 255}));
  EXPECT_EQ(numbers(own)[0]->getFontSize(), 40);

  // An enemy's MP: its own bar, not the parent's field.
  peopleLayer* enemy = card(who(2001, 2, 1000, 1000, 40, 100));
  enemy->onFightAttrib(rec("{id=2001,mp=90}"));
  EXPECT_EQ(enemy->getMpText()->getString(), "90/100");
  EXPECT_EQ(view->realmp, 20);
}

TEST_F(Cards, NumbersComeOutHalfASecondApartInOrderAndAtMostTenWait) {
  peopleLayer* own = card(who(1001, 1, 1000, 1000));
  for (const char* d : {"-1", "-2", "-3"}) own->onFightDamage(rec(damage(1001, 900, d)));
  run(0.5);
  EXPECT_EQ(numberTexts(own), std::vector<std::string>{"-1"});
  run(0.25);
  EXPECT_EQ(numberTexts(own), std::vector<std::string>{"-1"});
  run(0.25);
  EXPECT_EQ(numberTexts(own), (std::vector<std::string>{"-1", "-2"}));
  run(0.5);
  EXPECT_EQ(numberTexts(own), (std::vector<std::string>{"-2", "-3"}));  // each lives 1 s
  run(1.0);
  EXPECT_TRUE(own->msgTable.empty());

  for (int i = 1; i <= 12; ++i) own->onFightDamage(rec(damage(1001, 900, std::to_string(i))));
  ASSERT_EQ(own->msgTable.size(), peopleLayer::MAX_PENDING);
  EXPECT_EQ(own->msgTable.front().text, "+3");  // the two oldest dropped
  EXPECT_EQ(own->msgTable.back().text, "+12");
}

TEST_F(Cards, OverlappingLungesAndRecoilsEndAtRest) {
  peopleLayer* own = card(who(1001, 1, 1000, 1000));
  const engine::Vec2 rest = own->getPanelOrigin();
  // A lunge at its far point, and a second one: without the reset the panel would end 10 off.
  own->onFightTarget(rec("{id=1001}"));
  run(0.1);
  EXPECT_NEAR(own->getPanel()->getPosition().x, rest.x + 10, 0.01);
  own->onFightTarget(rec("{id=1001}"));
  run(0.05);
  // A recoil in the middle of the next lunge.
  own->onFightDamage(rec(damage(1001, 500, "-100")));
  own->onFightTarget(rec("{id=1001}"));
  run(0.45);  // the number shows, the recoil starts
  run(0.25);
  own->onFightTarget(rec("{id=1001}"));
  run(1.0);
  EXPECT_EQ(own->getPanel()->getPosition(), rest);

  // An enemy lunges to the left.
  peopleLayer* enemy = card(who(2001, 2, 1000, 1000));
  const engine::Vec2 e = enemy->getPanelOrigin();
  enemy->onFightTarget(rec("{id=2001,other=1}"));
  EXPECT_EQ(travel(enemy, 0.3), (std::pair<float, float>{e.x - 10, e.x}));
  EXPECT_EQ(enemy->getPanel()->getPosition(), e);
  enemy->onFightTarget(rec("{id=2002}"));
  run(0.05);
  EXPECT_EQ(enemy->getPanel()->getPosition(), e);
}

TEST_F(Cards, APanelPlacedLowerKeepsItsNumbersAtTheLayoutPlace) {
  peopleLayer* own = card(who(1001, 1, 1000, 1000));
  const engine::Vec2 p = own->getPanelOrigin();
  own->setPanelPosY(165);
  EXPECT_EQ(own->getPanel()->getPosition(), engine::Vec2(p.x, 165));
  own->onFightDamage(rec(damage(1001, 500, "-500")));
  run(0.5);
  ASSERT_EQ(numbers(own).size(), 1u);
  EXPECT_EQ(numbers(own)[0]->getPosition(), engine::Vec2(p.x + 60, p.y - 20));
  ASSERT_EQ(flashes(own).size(), 1u);
  EXPECT_EQ(flashes(own)[0]->getPosition(), engine::Vec2(p.x + 50, p.y - 10));
  run(1.0);
  EXPECT_EQ(own->getPanel()->getPosition(), engine::Vec2(p.x, 165));  // the recoil ends where it rests
}

TEST_F(Cards, TheFightStateSetsTheOverlayOfOwnCardsOnly) {
  peopleLayer* own = card(who(1001, 1, 500, 1000));
  peopleLayer* enemy = card(who(2001, 2, 500, 1000));
  EXPECT_EQ(own->getBlood()->getOpacity(), 128);
  own->onFightAttrib(rec("{combat='end'}"));
  enemy->onFightAttrib(rec("{combat='end'}"));
  EXPECT_EQ(own->fightState, COMBAT_END);
  EXPECT_EQ(enemy->fightState, COMBAT_START);
  EXPECT_FALSE(own->getBlood()->isVisible());
  EXPECT_EQ(own->getBlood()->getOpacity(), 0);
  // Damage after the end leaves the overlay alone.
  own->onFightDamage(rec(damage(1001, 250, "-250")));
  EXPECT_EQ(own->getBlood()->getOpacity(), 0);
  // A new start shows it clear until the next damage.
  own->onFightAttrib(rec("{combat='start'}"));
  EXPECT_TRUE(own->getBlood()->isVisible());
  EXPECT_EQ(own->getBlood()->getOpacity(), 0);
  own->onFightDamage(rec(damage(1001, 0, "-250")));
  EXPECT_EQ(own->getBlood()->getOpacity(), 255);
  // Other one-field records change nothing.
  own->onFightAttrib(rec("{combat='pause'}"));
  own->onFightAttrib(rec("{mp=5}"));
  EXPECT_EQ(own->fightState, COMBAT_START);
  EXPECT_EQ(own->data.mp, 40);
}

// Over the connection: every card hears each message; the fallen enemy stops hearing, the fallen
// own card goes on.
TEST_F(Cards, TheFallenAreGreyTheOwnGoesOnTheEnemyHearsNoMore) {
  standIn("app/scenes/layer/fight/peopleLayer", cardFactory([](const combatant& c, fightLayer* v) {
            return engine::Ref<engine::Node>(engine::make<peopleLayer>(c, v));
          }));
  deliver(CMD_FIGHT_PAGE,
          "{p1={id=1001,camp=1,name='少侠',hp=1000,mp=40,max_hp=1000,max_mp=100,level=15,image=1},"
          "p2={id=2001,camp=2,name='山贼',hp=300,mp=0,max_hp=1000,max_mp=10,level=13,image=3},"
          "p3={id=2002,camp=2,name='山贼头目',hp=900,mp=0,max_hp=1000,max_mp=10,level=16,image=4}}");
  ASSERT_EQ(view->itemTable.size(), 3u);
  auto* own = dynamic_cast<peopleLayer*>(view->itemTable[0].get());
  auto* bandit = dynamic_cast<peopleLayer*>(view->itemTable[1].get());
  auto* chief = dynamic_cast<peopleLayer*>(view->itemTable[2].get());
  ASSERT_TRUE(own && bandit && chief);
  EXPECT_EQ(view->realmp, 40);

  deliver(CMD_FIGHT_DAMAGE, "{id=2001,hp=0,mp=0,damage=-300,level=13}");
  EXPECT_TRUE(bandit->grey);
  EXPECT_EQ(bandit->getPanel()->getColor(), COLOR_DISABLE);
  EXPECT_EQ(bandit->getHpText()->getString(), "0/1000");
  EXPECT_FALSE(chief->grey);
  deliver(CMD_FIGHT_DAMAGE, "{id=2001,hp=500,mp=0,damage=500,level=14}");
  EXPECT_EQ(bandit->getHpText()->getString(), "0/1000");  // no longer listening
  EXPECT_EQ(bandit->getLevelText()->getString(), "LV.13");
  deliver(CMD_FIGHT_DAMAGE, "{id=2002,hp=700,mp=0,damage=-200,level=16}");
  EXPECT_EQ(chief->getHpText()->getString(), "700/1000");  // the walk goes on past the cards

  deliver(CMD_FIGHT_DAMAGE, "{id=1001,hp=0,mp=40,damage=-1000,level=15}");
  EXPECT_TRUE(own->grey);
  deliver(CMD_FIGHT_DAMAGE, "{id=1001,hp=300,mp=40,damage=300,level=15}");
  EXPECT_EQ(own->getHpText()->getString(), "300/1000");
  EXPECT_EQ(own->getPanel()->getColor(), COLOR_DISABLE);  // grey for good
  deliver(CMD_FIGHT_ATTRIB, "{id=1001,mp=70}");
  EXPECT_EQ(view->realmp, 70);
  EXPECT_EQ(own->msgTable.back().text, "+30");
  // The view set its state before the cards saw the message.
  deliver(CMD_FIGHT_ATTRIB, "{combat='end'}");
  EXPECT_EQ(view->fightState, COMBAT_END);
  EXPECT_EQ(own->fightState, COMBAT_END);
}

}  // namespace
