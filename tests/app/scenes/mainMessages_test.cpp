// The main scene's state messages, delivered by the scripted area server: the character record and
// the base change with their effects and the experience bar, the popups, whispers, the kick and the
// small branches of the table.
#include "MainFixture.h"
#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/data/friendData.h"
#include "app/scenes/mainScene.h"
#include "app/ui/labelScore.h"
#include "app/ui/labelWaterfall.h"
#include "app/ui/vipEffect.h"
#include "app/ui/warnTip.h"
#include "app/ui/warnYes.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/LoadingBar.h"

namespace {

using maintest::MainFixture;
using maintest::Msg;
using maintest::standInPage;
using maintest::standInPopup;

class MainMessagesTest : public MainFixture {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    labelWaterfall::getInstance().resetForTesting();
    standInPopups();
  }
  void TearDown() override {
    labelWaterfall::getInstance().resetForTesting();
    MainFixture::TearDown();
  }
  // The main scene with a first character record delivered and the tutorial's second gone by.
  mainScene* enterWith(const std::string& record) {
    // The caller asserts on the result, because a fatal assertion cannot be used in a function
    // that returns a value.
    mainScene* s = enterMain();
    if (!s) return nullptr;
    deliver(CMD_CHAR_ATTRIB, record);
    // Twelve steps make 1.2 seconds. After that the cover that blocks touches during the
    // tutorial's delay is gone, and taps reach the page buttons.
    for (int i = 0; i < 12; ++i) step(0.1);
    // Entering may have queued lines or opened popups; clearing both leaves just what the test
    // itself causes.
    labelWaterfall::getInstance().myQueue.clear();
    popups.clear();
    return s;
  }
  // Lists the waiting lines in the order of the queue, without taking them out.
  std::vector<std::string> floating() const {
    std::vector<std::string> lines;
    for (const labelWaterfall::line& l : labelWaterfall::getInstance().myQueue) lines.push_back(l.msg);
    return lines;
  }
  std::vector<std::string> popupNames() const {
    std::vector<std::string> names;
    for (const popupMade& p : popups) names.push_back(p.module);
    return names;
  }
  // Finds the score banners by both tag and type, directly under the scene.
  static std::vector<labelScore*> banners(mainScene* s) {
    std::vector<labelScore*> found;
    for (const auto& c : s->getChildren())
      if (c->getTag() == s->scoretag)
        if (auto* b = dynamic_cast<labelScore*>(c.get())) found.push_back(b);
    return found;
  }
};

// With no earlier record there is no gain to report, so the record is stored with no lines, banner
// or popup, and the experience bar stays at 0 although 300 of 1000 is known.
TEST_F(MainMessagesTest, TheFirstRecordIsStoredShowsNothingAndAsksForTheTutorialASecondLater) {
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  deliver(CMD_CHAR_ATTRIB, "{level=5,score=800,exp=300,next_exp=1000,str=20,short='少侠'}");
  playerData& pd = playerData::getInstance();
  EXPECT_EQ(pd.propData["level"].asInt(), 5);
  EXPECT_EQ(pd.propData["score"].asInt(), 800);
  EXPECT_TRUE(floating().empty());
  EXPECT_TRUE(banners(s).empty());
  EXPECT_TRUE(popups.empty());
  EXPECT_EQ(s->getExpBar()->getPercent(), 0);
  EXPECT_EQ(s->guide, 2);

  // Nothing can be touched until the tutorial has had its chance.
  engine::Node* cover = s->guideCover.get();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->getLocalZOrder(), ZORDER_GUIDE);
  // The cover takes this tap, so the chosen page is still the hall. The same tap works once the
  // cover is gone.
  tap(s->getLayout(), TAG_EQUIP);
  EXPECT_EQ(s->pretag, TAG_HALL);
  // After 0.9 seconds nothing may have been asked yet; two more steps reach 1.1 and pass the
  // one-second delay. Stopping to either side avoids a check on the exact limit.
  for (int i = 0; i < 9; ++i) step(0.1);
  EXPECT_EQ(guideManager::getInstance().requested(), 0);
  for (int i = 0; i < 2; ++i) step(0.1);
  EXPECT_EQ(guideManager::getInstance().requested(), 1);
  EXPECT_EQ(s->guideCover.get(), nullptr);
  tap(s->getLayout(), TAG_EQUIP);
  EXPECT_EQ(s->pretag, TAG_EQUIP);

  // Once per scene: the next record starts nothing again.
  guideManager::getInstance().resetForTesting();
  deliver(CMD_CHAR_ATTRIB, "{level=5,score=800,exp=400,next_exp=1000}");
  for (int i = 0; i < 12; ++i) step(0.1);
  EXPECT_EQ(guideManager::getInstance().requested(), 0);
  // The analytics login comes with every record.
  int logins = 0;
  // Adds 1 for every call that begins with analyticsLogin, whatever its arguments. Two records
  // were delivered, so two are expected.
  for (const std::string& c : bridge->calls) logins += c.rfind("analyticsLogin", 0) == 0;
  EXPECT_EQ(logins, 2);
}

// The scene leaves before its one-second delay is over. Two seconds then pass, and the delayed
// request must have gone with it.
TEST_F(MainMessagesTest, AReplacedSceneStartsNoTutorial) {
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  deliver(CMD_CHAR_ATTRIB, "{level=5}");
  shell->enterScene("stage");
  for (int i = 0; i < 20; ++i) step(0.1);
  EXPECT_EQ(guideManager::getInstance().requested(), 0);
}

// The report needs a rise in level, a held level above 0 and a new level of at least 4: 3 to 4
// opens it, 2 to 3 does not. The lines come from strength rising from 10 to 12, so they appear
// even when the level stays or falls, but not when the held level is 0.
TEST_F(MainMessagesTest, TheLevelUpReportOpensFromAKnownLevelToFourOrMore) {
  struct row {
    int held, now;
    bool report;
    bool lines;
  };
  for (const row& r : {row{3, 4, true, true}, row{2, 3, false, true}, row{0, 5, false, false},
                       row{6, 6, false, true}, row{8, 7, false, true}}) {
    SCOPED_TRACE(testing::Message() << r.held << " to " << r.now);
    mainScene* s = enterWith("{level=" + std::to_string(r.held) + ",str=10}");
    ASSERT_NE(s, nullptr);
    // The report is made while the player data still holds the old record.
    int heldWhenMade = -1;
    // This factory reads the held level at the moment the popup is built. It must still be the old
    // one, so the handler has to open the report before it stores the new record; the other way
    // round the report would have no old values to compare with.
    replaceModule("upgradeLayer", screenFactory([&](const Value& record) {
                    heldWhenMade = playerData::getInstance().propData["level"].asInt(-1);
                    popups.push_back({"upgradeLayer", record});
                    return engine::Ref<engine::Node>(engine::make<standInPopup>("upgradeLayer", record));
                  }));
    deliver(CMD_CHAR_ATTRIB, "{level=" + std::to_string(r.now) + ",str=12}");
    EXPECT_EQ(popupNames().size(), r.report ? 1u : 0u);
    if (r.report) {
      EXPECT_EQ(heldWhenMade, r.held);
      EXPECT_EQ(popups[0].record["level"].asInt(), r.now);
      ASSERT_EQ(childrenOf<standInPopup>(s).size(), 1u);
      EXPECT_EQ(childrenOf<standInPopup>(s)[0]->getLocalZOrder(), ZORDER_UI);
    }
    EXPECT_EQ(!floating().empty(), r.lines);
    EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), r.now);
  }
}

// A held score of 0 counts as unknown, so 0 to 900 shows nothing. Later both a rise, 900 to 1200,
// and a fall, 1200 to 1000, bring up a banner.
TEST_F(MainMessagesTest, TheScoreBannerShowsARealChangeOfAKnownScoreAndReplacesARunningOne) {
  mainScene* s = enterWith("{level=5,score=0}");
  ASSERT_NE(s, nullptr);
  deliver(CMD_CHAR_ATTRIB, "{level=5,score=900}");
  EXPECT_TRUE(banners(s).empty()) << "from 0: no banner";
  deliver(CMD_CHAR_ATTRIB, "{level=5,score=900}");
  EXPECT_TRUE(banners(s).empty()) << "unchanged: no banner";
  deliver(CMD_CHAR_ATTRIB, "{level=5,score=1200}");
  ASSERT_EQ(banners(s).size(), 1u);
  // A weak reference turns null when the node is destroyed, which shows that the first banner was
  // really released and not merely hidden behind the second.
  engine::WeakRef<labelScore> first = banners(s)[0];
  EXPECT_EQ(first.get()->getLocalZOrder(), ZORDER_EFFECT);
  deliver(CMD_CHAR_ATTRIB, "{level=5,score=1000}");
  // A frame of no length lets the scene settle without ageing the new banner.
  step(0);
  ASSERT_EQ(banners(s).size(), 1u);
  EXPECT_NE(banners(s)[0], first.get());
  EXPECT_EQ(first.get(), nullptr);
}

// One row: the held experience and requirement, the message (a record for mode 1, a base change for
// mode 2), then the bar and its effects.
struct barRow {
  const char* name;
  const char* held;
  int msg;
  const char* body;
  float percent;     // -1: the bar is left alone
  // A fraction of the bar's width, whereas percent runs to 100: a held 100 of 1000 starts the
  // particle at 0.1.
  float travelFrom;  // -1: no travelling particle
  bool levelBurst;
};

TEST_F(MainMessagesTest, TheExperienceBarFollowsTheRecordAndTheBaseChanges) {
  // A base change uses the requirement already held: 300 of 1000 gives 30. A level gained starts
  // from 0 and fills to 100 of 2000, which is 5. Less experience moves the bar back without a
  // particle, 1500 of 1000 stops at 100, and a requirement of 0 leaves the bar alone instead of
  // dividing by it.
  const barRow rows[] = {
      {"a record after one with experience", "{level=5,exp=100,next_exp=1000}", CMD_CHAR_ATTRIB,
       "{level=5,exp=400,next_exp=1000}", 40, 0.1f, false},
      {"a level gained", "{level=5,exp=900,next_exp=1000}", CMD_CHAR_ATTRIB,
       "{level=6,exp=100,next_exp=2000}", 5, 0, true},
      {"a record after one without experience", "{level=5,exp=0,next_exp=1000}", CMD_CHAR_ATTRIB,
       "{level=5,exp=400,next_exp=1000}", -1, -1, false},
      {"a record with less experience", "{level=5,exp=500,next_exp=1000}", CMD_CHAR_ATTRIB,
       "{level=5,exp=200,next_exp=1000}", 20, -1, false},
      {"a base change", "{level=5,exp=100,next_exp=1000}", CMD_BASE_CHANGED, "{exp=300}", 30, 0.1f, false},
      {"a base change without experience", "{level=5,exp=100,next_exp=1000}", CMD_BASE_CHANGED, "{silver=5}",
       -1, -1, false},
      {"a requirement of 0", "{level=5,exp=100,next_exp=0}", CMD_BASE_CHANGED, "{exp=300}", -1, -1, false},
      {"more than the requirement", "{level=5,exp=100,next_exp=1000}", CMD_BASE_CHANGED, "{exp=1500}", 100,
       0.1f, false},
  };
  for (const barRow& r : rows) {
    SCOPED_TRACE(r.name);
    mainScene* s = enterWith(r.held);
    ASSERT_NE(s, nullptr);
    engine::LoadingBar* bar = s->getExpBar();
    // No row expects 77, so finding it afterwards proves that the message did not touch the bar.
    bar->setPercent(77);
    deliver(r.msg, r.body);
    if (r.percent < 0) {
      EXPECT_FLOAT_EQ(bar->getPercent(), 77);
    } else {
      EXPECT_NEAR(bar->getPercent(), r.percent, 0.01);
    }
    int bursts = 0;
    // The travelling particle and the level burst are both children of the bar; the travelling one
    // carries exptag, so what remains here are bursts.
    for (const auto& c : bar->getChildren())
      if (c->getTag() != s->exptag && dynamic_cast<engine::ParticleSystem*>(c.get())) {
        ++bursts;
        EXPECT_EQ(c->getPosition(), engine::Vec2(mainScene::LEVEL_BURST_X, 0));
      }
    EXPECT_EQ(bursts, r.levelBurst ? 1 : 0);
    auto* travel = dynamic_cast<engine::ParticleSystem*>(bar->getChildByTag(s->exptag));
    const float width = bar->getBoundingBox().size.width;
    if (r.travelFrom < 0) {
      EXPECT_EQ(travel, nullptr);
    } else {
      ASSERT_NE(travel, nullptr);
      // It has left its start and is on its way to the end, which it reaches in a second.
      const float start = r.travelFrom * width, end = r.percent / 100 * width;
      EXPECT_GE(travel->getPositionX(), start - 0.5);
      // Allows at most a fifth of the way so soon after the message. From 10% to 40% of the width,
      // that is between 10% and 16%.
      EXPECT_LE(travel->getPositionX(), start + 0.2f * (end - start) + 0.5);
      EXPECT_NEAR(travel->getPositionY(), bar->getBoundingBox().size.height / 2, 0.5);
      EXPECT_EQ(travel->getLocalZOrder(), ZORDER_EFFECT);
      // The particle may remove itself on arrival, so it is held weakly. After 1.1 seconds its
      // place is checked if it still exists.
      engine::WeakRef<engine::ParticleSystem> moving = travel;
      for (int i = 0; i < 11; ++i) step(0.1);
      if (moving.get()) {
        EXPECT_NEAR(moving.get()->getPositionX(), end, 0.5);
      }
    }
  }
}

// The flash compares the new VIP level with the held one, while the page refresh depends on which
// page is open: the hall gets a player data update, the equipment page a property update, the
// fight page neither. The data is stored in every case.
TEST_F(MainMessagesTest, ABaseChangeRaisesTheVipFlashPushesItsGainsAndRefreshesTheHallOrTheEquipmentPage) {
  standInPages();
  mainScene* s = enterWith("{level=5,viplevel=1,silver=100,exp=10,next_exp=100}");
  ASSERT_NE(s, nullptr);
  deliver(CMD_BASE_CHANGED, "{viplevel=2,silver=300}");
  ASSERT_EQ(childrenOf<vipEffect>(s).size(), 1u);
  vipEffect* flash = childrenOf<vipEffect>(s)[0];
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  EXPECT_EQ(flash->getPosition(), engine::Vec2(screen.width / 2, screen.height / 2 + 220));
  EXPECT_EQ(flash->getLocalZOrder(), ZORDER_EFFECT);
  EXPECT_EQ(playerData::getInstance().propData["silver"].asInt(), 300);
  EXPECT_FALSE(floating().empty());
  // The hall is the page open at the start. A newly opened page counts its updates from 0, so the
  // counts below belong to the page just tapped.
  EXPECT_EQ(page()->playerdataUpdates, 1);

  tap(s->getLayout(), TAG_EQUIP);
  deliver(CMD_BASE_CHANGED, "{silver=400}");
  EXPECT_EQ(page()->propUpdates, 1);
  EXPECT_EQ(page()->playerdataUpdates, 0);

  tap(s->getLayout(), TAG_FIGHT);
  deliver(CMD_BASE_CHANGED, "{viplevel=2,silver=500}");
  EXPECT_EQ(page()->propUpdates + page()->playerdataUpdates, 0);
  EXPECT_EQ(playerData::getInstance().propData["silver"].asInt(), 500);
  // Still the one flash from the first change; level 2 again is no rise.
  EXPECT_EQ(childrenOf<vipEffect>(s).size(), 1u) << "the same VIP level: no flash";
}

// The places are noted before a record arrives. At level 11 the quests tab is hidden and chat
// moves into its place, so no gap is left; at 12 both are back where they were.
TEST_F(MainMessagesTest, TheQuestsTabShowsFromLevel12AndTheChatTabTakesItsPlaceBelow) {
  mainScene* s = enterMain();
  ASSERT_NE(s, nullptr);
  const engine::Vec2 questPlace = s->taskButton->getPosition();
  const engine::Vec2 chatPlace = s->chatButton->getPosition();
  deliver(CMD_CHAR_ATTRIB, "{level=11}");
  EXPECT_FALSE(s->taskButton->isVisible());
  EXPECT_EQ(s->chatButton->getPosition(), questPlace);
  deliver(CMD_CHAR_ATTRIB, "{level=12}");
  EXPECT_TRUE(s->taskButton->isVisible());
  EXPECT_EQ(s->chatButton->getPosition(), chatPlace);
}

// One scene is used for the whole sequence, so the open page and the stored data carry over from
// block to block.
TEST_F(MainMessagesTest, TheSmallBranchesOfTheTable) {
  standInPages();
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  playerData& pd = playerData::getInstance();

  // A top of 1 means the upper roll and 0 the lower. The 2 is neither, so the message is dropped
  // and not queued.
  deliver(CMD_MSG_SCROLL, "{top=2,message='不排队',count=1}");
  EXPECT_EQ(s->upobj.get(), nullptr);
  EXPECT_EQ(s->downobj.get(), nullptr);
  EXPECT_TRUE(s->upRoll.empty() && s->downRoll.empty());
  // The first line starts at once and takes its loop count of 2. The second has to wait in upRoll
  // while the first runs, and the lower roll works independently of both.
  deliver(CMD_MSG_SCROLL, "{top=1,message='上',count=2}");
  deliver(CMD_MSG_SCROLL, "{top=1,message='上二',count=1}");
  deliver(CMD_MSG_SCROLL, "{top=0,message='下',count=1}");
  ASSERT_NE(s->upobj.get(), nullptr);
  EXPECT_EQ(dynamic_cast<textRoll*>(s->upobj.get())->getLoop(), 2);
  EXPECT_NE(s->downobj.get(), nullptr);
  EXPECT_EQ(s->upRoll.size(), 1u);

  // An equipment record from 0 on: the equipment popup; any other record the item popup.
  deliver(CMD_ITEM_DETAIL_EXT, "{exp=0,ItemID=5,short='青锋剑'}");
  deliver(CMD_ITEM_DETAIL_EXT, "{ItemID=6,short='金创药'}");
  EXPECT_EQ(popupNames(), (std::vector<std::string>{"equipDetail", "detailLayer"}));

  // The setting is stored the other way round: enable=1 clears myinfo and enable=0 sets it.
  deliver(CMD_SHOW_LOCATION, "{enable=1}");
  EXPECT_FALSE(pd.setList.myinfo);
  deliver(CMD_SHOW_LOCATION, "{enable=0}");
  EXPECT_TRUE(pd.setList.myinfo);

  deliver(CMD_RED_POINTS, "{name='main_bag',enable=1}");
  EXPECT_TRUE(s->redpoint["main_bag"].get()->isVisible());
  deliver(CMD_RED_POINTS, "{name='main_bag',enable=0}");
  EXPECT_FALSE(s->redpoint["main_bag"].get()->isVisible());
  // Notes the state of the main scene's markers, to show that a name belonging to the hall is
  // remembered in the player data without changing one of them.
  std::map<std::string, bool> before;
  for (auto& [name, marker] : s->redpoint) before[name] = marker.get()->isVisible();
  deliver(CMD_RED_POINTS, "{name='hall_pk',enable=1}");
  EXPECT_EQ(pd.redpointVisible("hall_pk"), std::optional<bool>(true));
  for (auto& [name, marker] : s->redpoint) EXPECT_EQ(marker.get()->isVisible(), before[name]) << name;

  // Equipment changes refresh the equipment page only.
  tap(s->getLayout(), TAG_PACKAGE);
  deliver(CMD_EQUIP_ADD, "{ItemID=77,type=2,short='剑'}");
  ASSERT_TRUE(pd.equipList.has_value());
  EXPECT_EQ((*pd.equipList)["Weapon"]["ItemID"].asInt(), 77);
  EXPECT_EQ(page()->equipUpdates, 0);
  tap(s->getLayout(), TAG_EQUIP);
  deliver(CMD_EQUIP_DEL, "{ItemID=77}");
  EXPECT_EQ(page()->equipUpdates, 1);

  // Two entries share idx 12. A result of 0 takes nothing away, while a result of 1 empties the
  // first match and leaves its slot in place, so the entry at position 2 keeps its position.
  pd.setShopList(*parsePayloadRecord("{{idx=11,price=5},{idx=12,price=6},{idx=12,price=7}}"));
  deliver(CMD_SHOP_BUY, "{result=0,id=11}");
  EXPECT_EQ(pd.shopList.at(0)["idx"].asInt(), 11);
  deliver(CMD_SHOP_BUY, "{result=1,id=12}");
  EXPECT_EQ(pd.shopList.at(0)["idx"].asInt(), 11);
  EXPECT_TRUE(pd.shopList.at(1).isNil()) << "the first of the two is bought";
  EXPECT_EQ(pd.shopList.at(2)["price"].asInt(), 7);

  // Two kinds are opened and one is closed, so just kind 3 remains. The lanterns are kept by kind,
  // and closing one must not touch another.
  deliver(CMD_LANTERN_OPEN, "{kind=12}");
  deliver(CMD_LANTERN_OPEN, "{kind=3}");
  deliver(CMD_LANTERN_CLOSE, "{kind=12}");
  EXPECT_EQ(pd.lanternList, (std::map<long long, int>{{3, 1}}));

  deliver(CMD_FLOAT_WORD, "{msg='暖流'}");
  EXPECT_EQ(floating(), std::vector<std::string>{"暖流"});
  deliver(CMD_HINT_WINDOW, "{message='获得银两500'}");
  EXPECT_EQ(tipsOn(s), std::vector<std::string>{"获得银两500"});
  deliver(CMD_ITEM_ADD, "{ItemID=3,SortIdx=200201,Count=2}");
  ASSERT_TRUE(pd.itemList.has_value());
  EXPECT_EQ(pd.itemList->size(), 1u);
  // Removing the last item leaves an empty list, not a missing one; the check below reads the list
  // directly and depends on that.
  deliver(CMD_ITEM_DEL, "{ItemID=3}");
  EXPECT_TRUE(pd.itemList->empty());
  deliver(CMD_SKILL_ADD, "{long=101,level=1}");
  // A change is matched by the skill's "long" value and replaces the entry, so the list still
  // holds one skill, now at level 2.
  deliver(CMD_SKILL_CHG, "{long=101,level=2}");
  ASSERT_EQ(pd.skillList.size(), 1u);
  EXPECT_EQ(pd.skillList[0]["level"].asInt(), 2);
  deliver(CMD_SKILL_DEL, "{long=101}");
  EXPECT_TRUE(pd.skillList.empty());
}

// Both offline messages open the profit popup and differ in the number noted after its name, 1 or
// 4. The server's record is handed on, so the popup can read its own values from it.
TEST_F(MainMessagesTest, PopupsComeFromTheRegistryAndAMissingOneLogsOneLine) {
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  deliver(CMD_OFFLINE_NOTICE, "{offline=7384}");
  deliver(CMD_OFFLINE_VENTURE, "{count=3}");
  deliver(CMD_TOLLGATE_STATUS, "{result=1}");
  deliver(CMD_RECHARGE_SUCCESS, "{value=60}");
  deliver(CMD_NEW_SYSTEM_OPEN, "{value=2}");
  EXPECT_EQ(popupNames(), (std::vector<std::string>{"profitLayer 1", "profitLayer 4", "beatBossLayer",
                                                    "successTip", "openNewLayer"}));
  EXPECT_EQ(popups[0].record["offline"].asInt(), 7384);
  EXPECT_EQ(popups[4].record["value"].asInt(), 2);
  for (standInPopup* p : childrenOf<standInPopup>(s)) {
    // The notice of a new system lies on the effect layer and the profit popup at 0; the others
    // use the normal popup layer.
    const int z = p->module == "openNewLayer" ? ZORDER_EFFECT : p->module == "profitLayer" ? 0 : ZORDER_UI;
    EXPECT_EQ(p->getLocalZOrder(), z) << p->module;
  }

  // Without its module the message has to end in a log line. The scene still holds the five
  // earlier popups and gains no sixth.
  withoutModule("beatBossLayer");
  deliver(CMD_TOLLGATE_STATUS, "{result=1}");
  EXPECT_TRUE(loggedLine("the screen beatBossLayer is not part of this build yet"));
  EXPECT_EQ(childrenOf<standInPopup>(s).size(), 5u);
}

TEST_F(MainMessagesTest, TheRechargeTipAsksAndOpensTheRechargeScreenOnConfirm) {
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  deliver(CMD_RECHARGE_TIPS, "{message='购买需要100金锭'}");
  warnTip* ask = warnTip::getInstance();
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->getParent(), s);
  // No countdown runs, so the question waits for the player's answer.
  EXPECT_FALSE(ask->getCountdown().has_value());
  auto* text = engine::findByTag<engine::Text>(ask->getLayout(), warnTip::TAG_TEXT);
  ASSERT_NE(text, nullptr);
  // The server's text comes first and the client adds its own question below it. Nothing opens
  // until the player confirms.
  EXPECT_EQ(text->getString(), "购买需要100金锭\n\n您的金锭不足，是否前往充值?");
  EXPECT_TRUE(popups.empty());
  tap(ask->getLayout(), warnTip::TAG_YES);
  EXPECT_EQ(popupNames(), std::vector<std::string>{"rechargeLayer"});
  ASSERT_EQ(childrenOf<standInPopup>(s).size(), 1u);
}

TEST_F(MainMessagesTest, AWhisperShowsTheChatMarkerAndIsStoredUnlessItIsASystemLine) {
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  friendData& friends = friendData::getInstance();
  deliver(CMD_WHISPER_GUY, "{idx=90001,areaid=3,name='柳[如]烟',headimg=2,location='扬州'}");
  // The same idx with another name must not overwrite the stored person.
  deliver(CMD_WHISPER_GUY, "{idx=90001,areaid=3,name='别人',headimg=5}");
  ASSERT_NE(friends.isHaveThisFriend(90001), nullptr);
  EXPECT_EQ(friends.isHaveThisFriend(90001)->name, "柳[如]烟") << "the first record stays";

  // Both true and 1 mark a system line, which leaves no marker, no stored text and no unread flag.
  // The system=0 further down is an ordinary whisper.
  for (const char* system : {"system=true", "system=1"}) {
    deliver(CMD_MSG_WHISPER, std::string("{") + system + ",name='柳[如]烟',msg='系统',areaid=3}");
    EXPECT_FALSE(s->redpoint["main_chat"].get()->isVisible()) << system;
    EXPECT_TRUE(friends.isHaveThisFriend(90001)->msg.empty()) << system;
    EXPECT_FALSE(friends.getHaveMsg().first) << system;
  }
  deliver(CMD_MSG_WHISPER, "{system=0,name='柳[如]烟',msg='少侠[color=FF0000]同行',areaid=3}");
  EXPECT_TRUE(s->redpoint["main_chat"].get()->isVisible());
  const friendRecord* person = friends.isHaveThisFriend(90001);
  ASSERT_EQ(person->msg.size(), 1u);
  // Typed brackets cannot open markup of their own.
  EXPECT_EQ(person->msg[0], "[color=FFFF00]" + bracket2special("柳[如]烟") + " 对 你 说：" +
                                bracket2special("少侠[color=FF0000]同行") + "[/color]");
  EXPECT_TRUE(friends.getHaveMsg().first);
  // Unread people are kept by their idx, here 90001.
  EXPECT_TRUE(friends.getHaveMsg().second.at(90001));

  // From someone unknown: the marker and the flag, but no line stored.
  s->redpoint["main_chat"].get()->setVisible(false);
  deliver(CMD_MSG_WHISPER, "{name='陌生人',msg='你好',areaid=9}");
  EXPECT_TRUE(s->redpoint["main_chat"].get()->isVisible());
}

// With no text to show there is nothing to wait for, so the scene changes at once.
TEST_F(MainMessagesTest, AKickWithoutAMessageGoesToTheLoginAtOnceWithoutTheSdkLogout) {
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  // Drops the calls made while entering, so that an SDK logout caused by the kick would stand out.
  bridge->calls.clear();
  deliver(CMD_RECONNECT, "{}");
  EXPECT_TRUE(s->isKicked());
  EXPECT_EQ(current()->getName(), "loginScene");
  EXPECT_TRUE(bridge->calls.empty());
}

TEST_F(MainMessagesTest, AKickWithAMessageClosesTheLinkAndWaitsForTheButton) {
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  bridge->calls.clear();
  // The number of connections before the kick; it must be the same at the end, which shows that no
  // new one was opened.
  const std::size_t links = area.clientCount();
  deliver(CMD_RECONNECT, "{msg='您的账号在别处登录'}");
  EXPECT_TRUE(s->isKicked());
  // The close travels over a real connection, so the test waits until the server notices it.
  EXPECT_TRUE(until([&] { return area.clientGone(); }));
  ASSERT_EQ(childrenOf<warnYes>(s).size(), 1u);
  warnYes* notice = childrenOf<warnYes>(s)[0];
  EXPECT_EQ(engine::findByTag<engine::Text>(notice->getLayout(), warnYes::TAG_TEXT)->getString(),
            "您的账号在别处登录");
  EXPECT_EQ(current(), s);
  EXPECT_TRUE(bridge->calls.empty());

  // Nothing renews the link behind the notice.
  app().enterBackground();
  wallClock.advance(120);
  app().enterForeground();
  for (int i = 0; i < 5; ++i) step(0.1);
  EXPECT_EQ(area.clientCount(), links);
  EXPECT_EQ(current(), s);

  tap(notice->getLayout(), warnYes::TAG_YES);
  // Here the player does log out of the SDK, unlike the kick without a message. The logout comes
  // first and its success mark is reset after it.
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"logout", "resetLogoutSuccess"}));
  EXPECT_EQ(current()->getName(), "loginScene");
}

// The exact count matters: one message must ask for the end of the program once, not several
// times.
TEST_F(MainMessagesTest, LeavingTheWorldEndsTheProgramOnce) {
  mainScene* s = enterWith("{level=5}");
  ASSERT_NE(s, nullptr);
  deliver(CMD_LEAVE_WORLD, "{}");
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(MainMessagesTest, AnUnreadableBodyChangesNothing) {
  mainScene* s = enterWith("{level=5,silver=10}");
  ASSERT_NE(s, nullptr);
  // The record breaks off after the equals sign and cannot be parsed. The message is dropped as a
  // whole and logged, so the silver held before stays at 10.
  deliver(CMD_BASE_CHANGED, "{silver=");
  EXPECT_EQ(playerData::getInstance().propData["silver"].asInt(), 10);
  EXPECT_TRUE(loggedLine("数据无法解析"));
}

}  // namespace
