// The world's skills: the scenario's skill lines in list order, the list reply, and the upgrade with
// its changes (the silver first, then the skill) and the refusals a real server makes.
#include <gtest/gtest.h>

#include "Scenario.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::World;
using message = World::message;
using list = std::vector<message>;

class SkillWorld : public ::testing::Test {
 protected:
  // Loads three skills through the scenario reader, each for one outcome: the first lacks the exp,
  // the second can be upgraded, and the third is ready but costs more than the purse holds.
  void SetUp() override {
    std::string error;
    std::optional<devserver::Scenario> s = devserver::Scenario::parse(
        "skill {long='剑',level=3,exp=10,max_exp=100,can_upgrade=0,need_silver=100}\n"
        "skill {long='太极 心法',level=15,exp=800,max_exp=800,can_upgrade=1,need_silver=2400}\n"
        "skill {long='拳',level=1,exp=50,max_exp=50,can_upgrade=1,need_silver=5000}\n",
        &error);
    // Must be fatal, as s is dereferenced right below.
    ASSERT_TRUE(s) << error;
    Value skills = Value::table();
    // Pushing in file order fixes the numbers: the first skill becomes item1.
    for (const std::string& body : s->skills) skills.push(*parsePayloadRecord(body));
    world.setStartSkills(skills);
    // Enough for the second skill at 2400 but not for the third at 5000.
    world.player("a").character.set("silver", Value(3000));
  }
  list handle(int msg, const char* body) { return world.handle("a", static_cast<std::uint32_t>(msg), body); }

  World world{1};
};

// Compares the whole text, so the order of the fields inside each skill counts as well as the
// order of the skills.
TEST_F(SkillWorld, TheListNumbersTheSkillsInTheirOrder) {
  EXPECT_EQ(handle(CMD_SKILL_LIST, "{}"),
            (list{{CMD_SKILL_LIST,
                   "{item1={long='剑',level=3,exp=10,max_exp=100,can_upgrade=0,need_silver=100},"
                   "item2={long='太极 心法',level=15,exp=800,max_exp=800,can_upgrade=1,need_silver=2400},"
                   "item3={long='拳',level=1,exp=50,max_exp=50,can_upgrade=1,need_silver=5000}}"}}));
}

TEST_F(SkillWorld, AnUpgradeTakesTheSilverThenChangesTheSkill) {
  // 3000 - 2400 leaves 600. The level rises by one, exp restarts at 0, and the next step costs a
  // quarter more: max_exp goes from 800 to 1000 and need_silver from 2400 to 3000. With exp at 0
  // the skill cannot be upgraded again yet.
  EXPECT_EQ(handle(CMD_SKILL_UPG, "{long='太极 心法'}"),
            (list{{CMD_BASE_CHANGED, "{silver=600}"},
                  {CMD_SKILL_CHG,
                   "{long='太极 心法',level=16,exp=0,max_exp=1000,need_silver=3000,can_upgrade=0}"}}));
  EXPECT_EQ(world.player("a").character["silver"].asInt(), 600);
  // The list carries the changed skill in its place.
  const list again = handle(CMD_SKILL_LIST, "{}");
  ASSERT_EQ(again.size(), 1u);
  const Value skill = (*parsePayloadRecord(again[0].second))["item2"];
  EXPECT_EQ(skill["level"].asInt(), 16);
  EXPECT_EQ(skill["can_upgrade"].asInt(), 0);
}

TEST_F(SkillWorld, RefusedUpgradesChangeNothingAndAnswerWithAHint) {
  struct Case {
    const char* body;
    const char* hint;
  };
  // The first skill costs only 100, so its refusal is about exp, not silver. The last four share
  // one hint: an unknown name, no name, a name that is a table and an unreadable body all count as
  // a skill not learned.
  const Case cases[] = {
      {"{long=剑}", "{message='这门武功的熟练度还不够，暂时无法升级'}"},
      {"{long=拳}", "{message='银两不足，无法升级'}"},
      {"{long=刀}", "{message='你并未学会这门武功'}"},
      {"{}", "{message='你并未学会这门武功'}"},
      {"{long={}}", "{message='你并未学会这门武功'}"},
      {"not a record", "{message='你并未学会这门武功'}"},
  };
  // Comparing the full list proves the hint is the only answer, with no purse or skill change
  // beside it.
  for (const Case& c : cases)
    EXPECT_EQ(handle(CMD_SKILL_UPG, c.body), (list{{CMD_HINT_WINDOW, c.hint}})) << c.body;
  EXPECT_EQ(world.player("a").character["silver"].asInt(), 3000);
}

}  // namespace
