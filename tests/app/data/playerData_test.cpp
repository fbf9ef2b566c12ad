/*
 * Checks the player's state store by feeding it parsed payload records and reading its public
 * lists back. The setters take records as a server would send them, so many cases mix good entries
 * with broken ones and expect the broken ones to be skipped without harm to the rest. Bag and worn
 * list are optionals: no value means never received, which differs from received and empty. The
 * store is a singleton, reset around each test of the fixture, while the level arithmetic is
 * static and needs no fixture.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/common/ParseScriptData.h"
#include "app/data/playerData.h"
#include "engine/core/Logger.h"
#include "engine/core/WallClock.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace that
// encloses playerData and not in the unnamed one below. The casts make the colour channels print
// as numbers, since a byte-sized type would be streamed as a character.
void PrintTo(const playerData::propText& t, std::ostream* os) {
  *os << "{" << t.msg << ", " << int(t.color.r) << "/" << int(t.color.g) << "/" << int(t.color.b) << "}";
}

namespace {

// A text that does not parse fails the test but yields an empty record, so the caller never reads
// an empty optional.
Value rec(std::string_view text) {
  auto v = parsePayloadRecord(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : Value::table();
}

// A bag never received and an empty bag both give an empty result here, so tests that care about
// the difference check has_value() themselves.
std::vector<long long> bagIds(const playerData& pd) {
  std::vector<long long> ids;
  if (pd.itemList)
    for (const Value& v : *pd.itemList) ids.push_back(v["ItemID"].asInt64());
  return ids;
}

class PlayerData : public ::testing::Test {
 protected:
  void SetUp() override { playerData::resetForTesting(); }
  void TearDown() override { playerData::resetForTesting(); }
  // The instance is looked up on each call, so no reference is held across a reset.
  playerData& pd() { return playerData::getInstance(); }
};

// ---- Bag ----

TEST_F(PlayerData, BagListsReplaceSortAndSkipUnusableEntries) {
  EXPECT_FALSE(pd().itemList.has_value());
  // By SortIdx the records come as 1, 3, 5, 9, which are the ids 2, 3, 1, 4.
  pd().setItemList(rec("{{ItemID=1,SortIdx=5},{ItemID=2,SortIdx=1},{ItemID=3,SortIdx=3},{ItemID=4,SortIdx=9}}"));
  EXPECT_EQ(bagIds(pd()), (std::vector<long long>{2, 3, 1, 4}));

  // A shorter list leaves exactly its records; keys of the record are ignored, broken entries skipped.
  pd().setItemList(rec("{a={ItemID=9,SortIdx=2},b={ItemID=8,SortIdx=1},c=5,d={SortIdx=0},e={ItemID='x'}}"));
  // Of the five entries, c is no record, d has no id and the id of e is no number. The remaining
  // two are ordered by SortIdx, so b comes before a.
  EXPECT_EQ(bagIds(pd()), (std::vector<long long>{8, 9}));

  pd().setItemList(rec("{}"));
  ASSERT_TRUE(pd().itemList.has_value());
  EXPECT_TRUE(pd().itemList->empty());
}

TEST_F(PlayerData, AddItemReplacesInPlaceOrInsertsInOrder) {
  pd().setItemList(rec("{{ItemID=1,SortIdx=1},{ItemID=2,SortIdx=2},{ItemID=3,SortIdx=3}}"));
  pd().addItemToList(rec("{ItemID=1,SortIdx=9,Count=4}"));  // known: stays first though its key changed
  EXPECT_EQ(bagIds(pd()), (std::vector<long long>{1, 2, 3}));
  EXPECT_EQ((*pd().itemList)[0]["Count"].asInt(), 4);

  // Record 1 now carries key 9 at the front, so the bag is no longer strictly sorted. The new
  // record must still land behind the last one of key 2, and not before the first larger key.
  pd().addItemToList(rec("{ItemID=7,SortIdx=2}"));  // new: after the records of the same key
  EXPECT_EQ(bagIds(pd()), (std::vector<long long>{1, 2, 7, 3}));
  pd().addItemToList(rec("{ItemID='5',SortIdx=0}"));  // an id sent as text is still an id
  EXPECT_EQ(bagIds(pd()), (std::vector<long long>{5, 1, 2, 7, 3}));
  // A record without an id and a value that is no record are both ignored, so the size stays at
  // five.
  pd().addItemToList(rec("{SortIdx=0}"));
  pd().addItemToList(Value("garbage"));
  EXPECT_EQ(pd().itemList->size(), 5u);
}

TEST_F(PlayerData, BagDeleteDetailLockAndStones) {
  // Operations on a bag never received first make an empty one.
  pd().delItemFromList(rec("{ItemID=1}"));
  ASSERT_TRUE(pd().itemList.has_value());

  pd().setItemList(rec("{{ItemID=1,SortIdx=101,Count=3},{ItemID=2,SortIdx=101,Count=4},{ItemID=3,SortIdx=5,Count=1}}"));
  // The counts of the records with the given SortIdx are added up, here 3 + 4. A key that no
  // record has gives 0.
  EXPECT_EQ(pd().getStone(Value(101)), 7);
  EXPECT_EQ(pd().getStone(Value(6)), 0);

  // Being in the bag is not enough: this lookup returns null until the item's detail has been
  // merged in.
  EXPECT_EQ(pd().isHaveDetailInfo(Value(2)), nullptr);
  Value* detail = pd().detailItemInfo(rec("{ItemID=2,short='石头',Count=5}"));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ((*detail)["short"].asString(), "石头");
  EXPECT_EQ((*detail)["Count"].asInt(), 5);  // fields of the detail win
  // The same address shows that the detail was merged into the bag's own record and not kept as a
  // copy. An id that is not in the bag gives null and adds nothing.
  EXPECT_EQ(pd().isHaveDetailInfo(Value(2)), detail);
  EXPECT_EQ(pd().detailItemInfo(rec("{ItemID=42,short='x'}")), nullptr);

  // The bag is in SortIdx order: item 3 first.
  pd().updateItemInfo(rec("{itemid=3,lock=1}"));
  // The message spells its fields itemid and lock, while the bag's record keeps the state under
  // Lock.
  EXPECT_TRUE((*pd().itemList)[0]["Lock"].flag());
  EXPECT_FALSE((*pd().itemList)[1]["Lock"].flag());
  pd().updateItemInfo(rec("{itemid=3}"));  // no lock given: nothing changes
  EXPECT_TRUE((*pd().itemList)[0]["Lock"].flag());

  pd().delItemFromList(rec("{ItemID=1}"));
  pd().delItemFromList(rec("{ItemID=77}"));
  pd().delItemFromList(rec("{}"));
  EXPECT_EQ(bagIds(pd()), (std::vector<long long>{3, 2}));
}

// Creating a list while reading would make a bag that never arrived look like one received empty.
// Deleting, by contrast, does create it.
TEST_F(PlayerData, ReadersDoNotCreateTheBagOrTheWornList) {
  EXPECT_EQ(pd().getStone(Value(1)), 0);
  EXPECT_EQ(pd().isHaveDetailInfo(Value(1)), nullptr);
  EXPECT_EQ(pd().isHaveEquipInfo(Value(1)), nullptr);
  EXPECT_FALSE(pd().itemList.has_value());
  EXPECT_FALSE(pd().equipList.has_value());
}

// ---- Equipment ----

TEST_F(PlayerData, EquipmentGoesToTheSlotOfItsPartNumber) {
  const struct {
    Value type;
    const char* slot;  // nullptr: no slot changes
  } cases[] = {
      {Value(1), nullptr}, {Value(2), "Weapon"}, {Value(3), "Cloth"}, {Value(4), "Helmet"},
      {Value(5), "Necklace"}, {Value(6), "Armlet"}, {Value(7), "Ring"}, {Value(8), "Belt"},
      {Value(9), "Boots"}, {Value(10), nullptr}, {Value(2.5), nullptr}, {Value("8"), "Belt"}, {Value(), nullptr},
  };
  for (const auto& c : cases) {
    // A fresh store for each row makes the field count show exactly what this one item changed.
    playerData::resetForTesting();
    Value item = rec("{ItemID=50}");
    item.set(std::string_view("type"), c.type);
    pd().changeEquip(item);
    ASSERT_TRUE(pd().equipList.has_value());
    if (!c.slot) {
      // A type outside 2 to 9, a fraction or a missing type fills no slot, yet the worn list
      // itself now exists. The text "8" counts as the number 8.
      EXPECT_EQ(pd().equipList->fieldCount(), 0u) << c.type.asString("nil");
      continue;
    }
    EXPECT_EQ(pd().equipList->fieldCount(), 1u);
    EXPECT_EQ((*pd().equipList)[c.slot]["ItemID"].asInt(), 50) << c.slot;
    // partNumber is the inverse of the slot choice, so the two tables must be changed together.
    EXPECT_EQ(playerData::partNumber(c.slot), c.type.asInt());
  }
  EXPECT_EQ(playerData::slotName(1), nullptr);
  EXPECT_EQ(playerData::partNumber("Hat"), 0);
}

TEST_F(PlayerData, WornListDeleteDetailAndLock) {
  // Boots is an empty slot, and the searches by item id below have to pass over it.
  pd().setEquipList(rec("{Weapon={ItemID=1,type=2},Ring={ItemID=2,type=7},Boots={}}"));
  pd().delEquipFromList(rec("{ItemID=2}"));
  // The slot stays as an empty record.
  ASSERT_TRUE(pd().equipList->has("Ring"));
  EXPECT_TRUE((*pd().equipList)["Ring"].isTable());
  EXPECT_EQ((*pd().equipList)["Ring"].fieldCount(), 0u);

  EXPECT_EQ(pd().isHaveEquipInfo(Value(1)), nullptr);
  auto detail = pd().detailEquipInfo(rec("{ItemID=1,ext1='+5',level=13}"));
  ASSERT_TRUE(detail.has_value());
  // The result pairs a pointer to the worn record with the name of its slot. As in the bag, the
  // lookup by id finds the item only after its detail has come.
  EXPECT_EQ(detail->second, "Weapon");
  EXPECT_EQ((*detail->first)["level"].asInt(), 13);
  EXPECT_EQ(pd().isHaveEquipInfo(Value(1)), detail->first);
  EXPECT_FALSE(pd().detailEquipInfo(rec("{ItemID=3}")).has_value());

  pd().updateEquipInfo(rec("{itemid=1,lock=1}"));
  EXPECT_TRUE((*pd().equipList)["Weapon"]["Lock"].flag());
  pd().setEquipList(Value(3));  // not a record: the worn list stays as it was
  EXPECT_TRUE(pd().equipList->has("Weapon"));
}

// Six levels make one step and the remainder is the star count, so level 20 is step 3 with 2
// stars. Luck is 50 plus 20 per star, here 90. Numerals exist for steps 1 to 7. Level -1 gives
// step -1 with 5 stars, so the division rounds down, where plain C++ division would give step 0
// and remainder -1.
TEST(EquipTier, StepsStarsAndLuck) {
  const struct {
    int level, step;
    const char* numeral;
    int stars, luck;
  } cases[] = {
      {0, 0, nullptr, 0, 50},  {5, 0, nullptr, 5, 150}, {6, 1, "一", 0, 50},   {11, 1, "一", 5, 150},
      {12, 2, "二", 0, 50},    {20, 3, "三", 2, 90},    {47, 7, "七", 5, 150},  {48, 8, nullptr, 0, 50},
      {-1, -1, nullptr, 5, 150},
  };
  for (const auto& c : cases) {
    const auto s = playerData::getEquipStep(c.level);
    EXPECT_EQ(s.step, c.step) << c.level;
    EXPECT_EQ(s.numeral.has_value(), c.numeral != nullptr) << c.level;
    // The presence check above does not stop the test, so the numeral is read only when both sides
    // have one.
    if (c.numeral && s.numeral) {
      EXPECT_EQ(*s.numeral, c.numeral);
    }
    EXPECT_EQ(playerData::getEquipStar(c.level), c.stars) << c.level;
    EXPECT_EQ(playerData::getLuckDividend(c.level), c.luck) << c.level;
  }
}

// ---- Attributes ----

TEST_F(PlayerData, SetPropDataFillsDefaultsAndStampsTime) {
  engine::ManualWallClock wall(1'700'000'123'456);
  engine::WallClock::setCurrent(&wall);
  pd().setPropData(rec("{level=3,short='张三',extra='kept'}"));
  // The clock is a local object, so the global pointer to it is taken back as soon as the stamp
  // has been made.
  engine::WallClock::setCurrent(nullptr);
  const Value& p = pd().propData;
  EXPECT_EQ(p["level"].asInt(), 3);
  EXPECT_EQ(p["short"].asString(), "张三");
  EXPECT_EQ(p["extra"].asString(), "kept");
  EXPECT_EQ(p["familyid"].asInt(), 1);
  EXPECT_EQ(p["Head_Image"].asInt(), 1);
  // The fallback of -1 tells a stored 0 from a missing field.
  EXPECT_EQ(p["gold"].asInt(-1), 0);
  // The clock counts milliseconds and the stamp whole seconds, so the trailing 456 is dropped.
  EXPECT_EQ(p["ostime"].asInt64(), 1'700'000'123);

  // A value that is no record does not leave the old attributes standing. The result is the
  // defaults alone, so level goes from 3 to 0.
  pd().setPropData(Value("not a record"));
  EXPECT_EQ(pd().propData["level"].asInt(-1), 0);
}

TEST_F(PlayerData, ComparePropdataGainsAndLosses) {
  EXPECT_TRUE(pd().comparePropdata(rec("{score=5}")).empty());  // nothing stored yet
  pd().setPropData(rec("{score=1000,max_hp=50,str=7,dex=3}"));
  // The differences are 62.5 - 50 = +12.5, 4 - 0 = +4 and 880 - 1000 = -120. An equal value and
  // one that is no number give no text. The output follows a fixed order of attributes, so score
  // comes last although the record names it first.
  const auto out = pd().comparePropdata(rec("{score=880,max_hp=62.5,str=7,dex='x',con=4}"));
  const std::vector<playerData::propText> expected = {
      {"最大气血 +12.5", COLOR_GREEN_3B},
      {"筋骨 +4", COLOR_GREEN_3B},  // against the default 0 the stored record was filled with
      {"战斗力 -120", COLOR_RED_3B},
  };
  EXPECT_EQ(out, expected);
  EXPECT_EQ(pd().propData["score"].asInt(), 1000);  // it changes nothing
}

TEST_F(PlayerData, PropDataChangeStoresAndReportsOnlyGains) {
  pd().setPropData(rec("{exp=10,silver=500,gold=3,mp=4,level=2}"));
  // The loss of 50 is stored but yields no text.
  EXPECT_TRUE(pd().propDataChange(rec("{silver=450}")).empty());
  EXPECT_EQ(pd().propData["silver"].asInt(), 450);
  // A gain in mp is stored silently too, because that attribute is not among the reported ones.
  EXPECT_TRUE(pd().propDataChange(rec("{mp=9}")).empty());
  EXPECT_EQ(pd().propData["mp"].asInt(), 9);

  // The reported gains are 25 - 10 for exp, 3 - 0 for max_mp and 5 - 3 for gold, in the function's
  // own order. Level rises without a text, and a table for hp is skipped like the text for silver.
  const auto out = pd().propDataChange(rec("{gold=5,exp=25,max_mp=3,level=3,silver='lots',hp={}}"));
  const std::vector<playerData::propText> expected = {
      {"经验 +15", COLOR_GREEN_3B},
      {"最大内力值 +3", COLOR_GREEN_3B},
      {"金锭 +2", COLOR_GREEN_3B},
  };
  EXPECT_EQ(out, expected);
  EXPECT_EQ(pd().propData["level"].asInt(), 3);
  EXPECT_EQ(pd().propData["silver"].asInt(), 450);  // a mistyped value is skipped
  EXPECT_EQ(pd().propData["hp"].asInt(-1), 0);
}

// ---- Skills, mail, red points ----

TEST_F(PlayerData, SkillsByLongName) {
  pd().updataSkillList(rec("{long='a',level=2}"));  // empty list: nothing
  EXPECT_TRUE(pd().skillList.empty());
  pd().setSkillList(rec("{{long='a',level=1},{long='b',level=1},7}"));
  // Adding does not look for an existing skill of that name, so there are now two called a. The 7
  // in the list before was no record and was dropped, which makes three in total.
  pd().addSkillList(rec("{long='a',level=9}"));
  pd().updataSkillList(rec("{long='a',level=3}"));
  ASSERT_EQ(pd().skillList.size(), 3u);
  EXPECT_EQ(pd().skillList[0]["level"].asInt(), 3);
  EXPECT_EQ(pd().skillList[2]["level"].asInt(), 3);  // every skill with that long
  pd().delSkillFromList(rec("{long='a'}"));  // only the first
  ASSERT_EQ(pd().skillList.size(), 2u);
  EXPECT_EQ(pd().skillList[0]["long"].asString(), "b");
  pd().delSkillFromList(rec("{}"));
  EXPECT_EQ(pd().skillList.size(), 2u);
}

TEST_F(PlayerData, MailMergesAndCompletes) {
  pd().setEmialList(rec("{{idx=1,title='a'},{idx=2,title='b'},{title='no idx'}}"));
  // The second list is merged into the first: mail 2 is replaced and mail 3 added. The keys item1
  // and item2 do not matter, since emailList is looked up by idx.
  pd().setEmialList(rec("{item1={idx=2,title='b2'},item2={idx=3,title='c'}}"));
  ASSERT_EQ(pd().emailList.size(), 3u);
  EXPECT_EQ(pd().emailList[2]["title"].asString(), "b2");

  Value* mail = pd().detailEmailInfo(rec("{idx=1,context='hi'}"));
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ((*mail)["context"].asString(), "hi");
  // Completing a mail also fills in fields the detail left out, so a reader finds a CreateTime of
  // 0 and an empty Items table.
  EXPECT_EQ((*mail)["CreateTime"].asInt(-1), 0);
  EXPECT_TRUE((*mail)["Items"].isTable());

  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(pd().detailEmailInfo(rec("{idx=9}")), nullptr);
  // The sink refers to the local lines, so it must be removed before the test returns.
  engine::Logger::setSink({});
  EXPECT_EQ(lines, std::vector<std::string>{"playerData:detailEmailInfo    not find email!"});
}

// A point shows when its latest enable is exactly 1, so 2 hides it just as 0 does. A record
// without enable leaves no answer, the same as a name never received.
TEST_F(PlayerData, RedPointsFollowTheLastNumber) {
  pd().saveRedpoint(rec("{name='main_bag',enable=1}"));
  pd().saveRedpoint(rec("{name='main_chat',enable=0}"));
  pd().saveRedpoint(rec("{name='broken'}"));
  EXPECT_EQ(pd().redpointVisible("main_bag"), true);
  EXPECT_EQ(pd().redpointVisible("main_chat"), false);
  EXPECT_EQ(pd().redpointVisible("broken"), std::nullopt);
  EXPECT_EQ(pd().redpointVisible("never"), std::nullopt);  // keeps the layout's visibility
  pd().saveRedpoint(rec("{name='main_bag',enable=2}"));
  EXPECT_EQ(pd().redpointVisible("main_bag"), false);
}

// ---- Sign-in and place ----

TEST_F(PlayerData, RegistListByDayNumber) {
  pd().setPropData(rec("{}"));
  // The digits after item become a numeric key, so item12 is stored under 12. Without digits the
  // entry is dropped, as is a field the list does not know.
  pd().setRegistList(rec("{item1={got=1},item12={got=0},TotalCount=12,FreeRemain=300,itemx={},other=5}"));
  pd().setRegistList(rec("{CanRegist=1}"));  // earlier entries stay
  const Value& r = pd().registList;
  EXPECT_EQ(r.get(1.0)["got"].asInt(), 1);
  EXPECT_TRUE(r.get(12.0).isTable());
  EXPECT_EQ(r["TotalCount"].asInt(), 12);
  EXPECT_EQ(r["FreeRemain"].asInt(), 300);
  EXPECT_EQ(r["CanRegist"].asInt(), 1);
  EXPECT_FALSE(r.has("other"));
  EXPECT_FALSE(r.has("itemx"));
  // FreeRemain is copied into the attributes as well, so the two places have to stay in step.
  EXPECT_EQ(pd().propData["FreeRemain"].asInt(), 300);
}

TEST_F(PlayerData, SceneListIsRebuiltFromScratch) {
  pd().setSceneList(rec("{Button1={id=1},name='old',direction1={dir=4}}"));
  // Buttons are filed under the number in their key, but directions under their dir field:
  // direction1 with dir=2 is found at 2. The old Button1 and direction 4 must be gone, and the
  // entries ending in X must do no harm.
  pd().setSceneList(rec("{Button3={id=3},direction1={dir=2},direction2={dir=5},directionX=7,ButtonX={},name='镇'}"));
  const Value& s = pd().sceneList;
  EXPECT_EQ(s["where"].get(3.0)["id"].asInt(), 3);
  EXPECT_TRUE(s["where"].get(1.0).isNil());
  EXPECT_TRUE(s["direction"].get(2.0).isTable());
  EXPECT_TRUE(s["direction"].get(5.0).isTable());
  EXPECT_TRUE(s["direction"].get(4.0).isNil());
  EXPECT_EQ(s["name"].asString(), "镇");
}

// ---- Life cycle ----

TEST_F(PlayerData, InitResetsPlayStateAndKeepsLoginAndSwitches) {
  // The values meant to survive are set away from their defaults, for instance soundPlay to false
  // and comefrom to 7, so surviving cannot be confused with being reset.
  pd().setLoginInfo("u", "d");
  pd().setComefrom(Value(7));
  pd().setList.music = true;
  pd().soundPlay = false;
  pd().setPropData(rec("{level=9}"));
  pd().setItemList(rec("{{ItemID=1}}"));
  pd().setEquipList(rec("{Weapon={ItemID=2}}"));
  pd().saveRedpoint(rec("{name='x',enable=1}"));
  pd().setSessionData(rec("{SessionID=5}"));
  pd().lanternList[3] = 1;
  pd().prelayer = PRE_LAYER_FIGHT;

  pd().init();
  // After init the attributes are bare. The defaults come back with the next setPropData.
  EXPECT_EQ(pd().propData.fieldCount(), 0u);
  EXPECT_FALSE(pd().itemList.has_value());
  EXPECT_FALSE(pd().equipList.has_value());
  EXPECT_TRUE(pd().redpointList.empty());
  EXPECT_TRUE(pd().lanternList.empty());
  EXPECT_TRUE(pd().getSessionData().isNil());
  EXPECT_EQ(pd().prelayer, PRE_LAYER_HALL);
  EXPECT_EQ(pd().loginInfo.user, "u");
  EXPECT_EQ(pd().loginInfo.passwd, "d");
  EXPECT_EQ(pd().comefrom.asInt(), 7);
  EXPECT_TRUE(pd().setList.music);
  EXPECT_FALSE(pd().soundPlay);
}

// These are the values a fresh store starts with, and init leaves the login, the switches and
// comefrom out of its reset.
TEST_F(PlayerData, ConstructorDefaults) {
  EXPECT_TRUE(pd().soundPlay);
  EXPECT_EQ(pd().comefrom.asInt(), 1);
  EXPECT_EQ(pd().loginInfo.user, "");
  EXPECT_FALSE(pd().setList.chat || pd().setList.myinfo || pd().setList.music || pd().setList.sound ||
               pd().setList.kill || pd().setList.climb);
  EXPECT_EQ(pd().prelayer, PRE_LAYER_HALL);
}

}  // namespace
