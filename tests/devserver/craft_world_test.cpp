// The world's workshop crafts: combining stones (the costs before the counts, the refusals), the
// drug recipes from the scenario, their formulas with the held amounts, and making a drug.
#include <gtest/gtest.h>

#include "Scenario.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/World.h"

namespace {

using devserver::Scenario;
using devserver::World;
using message = World::message;
using list = std::vector<message>;

// The CraftWorld tests send crafting commands straight to a World and check the order of the
// messages, then the counts, silver and bag they leave; the last test parses scenario text without
// a World. SetUp stocks the bag, one item template, two recipes and the silver, and the expected
// numbers are worked out from these. Steps within a test spend what earlier ones left, so their
// order matters. Record texts given to the helper here must parse, as its result is dereferenced
// unchecked.
Value rec(const std::string& text) {
  return *parsePayloadRecord(text);
}

class CraftWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Value bag = Value::table();
    bag.push(rec("{ItemID=2101,SortIdx=200201,ImageIdx=101,Count=5,Lock=0,short='强化石',price=100}"));
    bag.push(rec("{ItemID=2102,SortIdx=200202,ImageIdx=102,Count=1,Lock=0,short='一阶强化石',price=200}"));
    bag.push(rec("{ItemID=2201,SortIdx=300001,ImageIdx=111,Count=4,Lock=0,short='金创药'}"));
    bag.push(rec("{ItemID=2203,SortIdx=300003,ImageIdx=113,Count=1,Lock=0,short='百草丹'}"));
    world.setStartItems(Value::table(), bag);
    Value templates = Value::table();
    // This item is in the templates but not in the bag, and its SortIdx appears nowhere in the
    // recipes, so a product carrying 300004 must have been built from here.
    templates.set("2204", rec("{ItemID=2204,SortIdx=300004,ImageIdx=122,short='大还丹',CanUse=1}"));
    world.setItemTemplates(templates);
    Value recipes = Value::table();
    // The target 2202 has no template, so this recipe covers a product described by the recipe
    // alone.
    recipes.push(rec(
        "{value=1,name='回气丹',desc='二一',item1={ItemID=2201,short='金创药',count=2},"
        "item2={ItemID=2203,short='百草丹',count=1},target={ItemID=2202,short='回气丹'}}"));
    recipes.push(rec("{value=2,name='大还丹',desc='三',item1={ItemID=2203,short='百草丹',count=3},"
                     "target={ItemID=2204,short='大还丹'}}"));
    world.setRecipes(recipes);
    world.player("a").character.set("silver", Value(100));
  }
  list handle(int msg, const std::string& body) {
    return world.handle("a", static_cast<std::uint32_t>(msg), body);
  }
  // Keeps only the commands, for checking message order where the bodies are checked field by
  // field.
  std::vector<std::uint32_t> ids(const list& l) {
    std::vector<std::uint32_t> out;
    for (const message& m : l) out.push_back(m.first);
    return out;
  }
  devserver::WorldPlayer& me() { return world.player("a"); }

  World world{1};
};

TEST_F(CraftWorld, CombiningTakesTwoStonesAndSilverPerStoneThenSendsTheCounts) {
  // The counts go by step, not by item id: the stack of 5 is item1, the single 一阶强化石 is item2, and
  // steps not held are sent as 0.
  EXPECT_EQ(handle(CMD_ITEM_UNION_LIST, "{}"),
            (list{{CMD_ITEM_UNION_LIST, "{item1=5,item2=1,item3=0,item4=0,item5=0,item6=0,item7=0,item8=0}"}}));
  // Two step-two stones from four base stones, for 2 x 10 silver; the body as the client writes it.
  const list two = handle(CMD_ITEM_UNION, "{item =2,count =2}");
  EXPECT_EQ(ids(two), (std::vector<std::uint32_t>{CMD_ITEM_ADD, CMD_BASE_CHANGED, CMD_ITEM_ADD, CMD_ITEM_UNION_LIST}));
  // A CMD_ITEM_ADD for a stack already held carries its new total, not the difference: 5 - 4 = 1
  // base stone here, and 1 + 2 = 3 step-two stones below.
  EXPECT_EQ(rec(two[0].second)["Count"].asInt(), 1);
  EXPECT_EQ(two[1].second, "{silver=80}");
  EXPECT_EQ(rec(two[2].second)["Count"].asInt(), 3);
  EXPECT_EQ(rec(two[3].second)["item2"].asInt(), 3);
  // Step three is new to the bag: a fresh stack of its kind; the last base stone goes on the next.
  const list three = handle(CMD_ITEM_UNION, "{item =3,count =1}");
  EXPECT_EQ(ids(three), (std::vector<std::uint32_t>{CMD_ITEM_ADD, CMD_BASE_CHANGED, CMD_ITEM_ADD, CMD_ITEM_UNION_LIST}));
  const Value fresh = rec(three[2].second);
  EXPECT_EQ(fresh["SortIdx"].asInt(), 200203);
  EXPECT_EQ(fresh["Count"].asInt(), 1);
  // The world picks the new stack's id, so the detail is looked up by the id it sent.
  EXPECT_EQ(me().itemDetails["item" + fresh["ItemID"].asString()]["short"].asString(), "二阶强化石");
  // One step-three stone cost 20, from 80 to 60, where a step-two stone cost 10.
  EXPECT_EQ(me().character["silver"].asInt(), 60);
  EXPECT_EQ(handle(CMD_ITEM_UNION, "{item =2,count =1}"), list{});  // one base stone left is too few
  // Exactly the two stones needed: a stack used up is reported with CMD_ITEM_DEL, not as a count
  // of 0. The 60 silver left covers the 10.
  me().bag.set("item2101", rec("{ItemID=2101,SortIdx=200201,Count=2,Lock=0}"));
  EXPECT_EQ(ids(handle(CMD_ITEM_UNION, "{item =2,count =1}")).front(), CMD_ITEM_DEL);
}

TEST_F(CraftWorld, CombiningRefusesWhatARealServerWould) {
  // In turn: six base stones needed with five held, the first step, which has nothing below it to
  // combine, a step past the eighth, a count of zero, a fractional count, a step sent as text, and
  // an empty body.
  for (const char* body : {"{item =2,count =3}", "{item =1,count =1}", "{item =9,count =1}", "{item =2,count =0}",
                           "{item =2,count =1.5}", "{item ='2',count =1}", "{}"})
    EXPECT_EQ(handle(CMD_ITEM_UNION, body), list{}) << body;
  // One silver short of the 10 for a single stone, while the stones suffice, so only the money can
  // refuse it.
  me().character.set("silver", Value(9));
  EXPECT_EQ(handle(CMD_ITEM_UNION, "{item =2,count =1}"), list{});
}

TEST_F(CraftWorld, RecipesTheirFormulaWithTheHeldAmountsAndMaking) {
  // The list leaves out ingredients and target; the client gets those by asking for one recipe's
  // formula by its value.
  EXPECT_EQ(handle(CMD_MAKE_DRUG_LIST, "{}"),
            (list{{CMD_MAKE_DRUG_LIST,
                   "{item1={name='回气丹',desc='二一',value=1},item2={name='大还丹',desc='三',value=2}}"}}));
  const list formula = handle(CMD_MAKE_DRUG_FORMULA, "{value=2}");
  ASSERT_EQ(formula.size(), 1u);
  // bagcount is added to each ingredient from the bag, here 1 held of the 3 needed; the target
  // gets none.
  EXPECT_EQ(formula[0].second, "{item1={ItemID=2203,short='百草丹',count=3,bagcount=1},target={ItemID=2204,short='大还丹'}}");
  EXPECT_EQ(handle(CMD_MAKE_DRUG_FORMULA, "{value=7}"), list{});
  // Short of 百草丹: nothing changes.
  EXPECT_EQ(handle(CMD_MAKE_DRUG, "{value=2}"), (list{{CMD_MAKE_DRUG, "{success=0}"}}));
  // The first recipe: the ingredients go down (the last 百草丹 goes), the product is a new stack.
  const list made = handle(CMD_MAKE_DRUG, "{value=1}");
  // Ingredients come in recipe order: 金创药 goes from 4 to 2 and is sent again, the only 百草丹 is
  // deleted, then the product and the result follow.
  EXPECT_EQ(ids(made), (std::vector<std::uint32_t>{CMD_ITEM_ADD, CMD_ITEM_DEL, CMD_ITEM_ADD, CMD_MAKE_DRUG}));
  EXPECT_EQ(made.back().second, "{success=1}");
  EXPECT_EQ(me().bag["item2201"]["Count"].asInt(), 2);
  EXPECT_EQ(me().bag["item2202"]["Count"].asInt(), 1);
  EXPECT_FALSE(me().bag.has("item2203"));
  // An ingredient whose stack is gone counts as 0 held, and the formula is still answered.
  EXPECT_EQ(rec(handle(CMD_MAKE_DRUG_FORMULA, "{value=1}")[0].second)["item2"]["bagcount"].asInt(), 0);
  // A product of a template comes as the template describes it.
  me().bag.set("item2203", rec("{ItemID=2203,SortIdx=300003,Count=3,Lock=0}"));
  // The refilled stack holds exactly the 3 that this recipe was short of above.
  handle(CMD_MAKE_DRUG, "{value=2}");
  EXPECT_EQ(me().bag["item2204"]["SortIdx"].asInt(), 300004);
  EXPECT_EQ(me().itemDetails["item2204"]["short"].asString(), "大还丹");
}

TEST(CraftScenario, ReadsRecipesAndLevels) {
  std::string error;
  std::optional<Scenario> s = Scenario::parse(
      "level test3 11\n"
      "recipe {value=1,name='丹',item1={ItemID=2201,count=2},target={ItemID=2202}}\n", &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->levels.at("test3"), 11);
  ASSERT_EQ(s->recipes.size(), 1u);
  // Refused are a level that is a word or 0, a recipe without a target, an ingredient without a
  // count, and two recipes sharing one value, which the commands use to pick a recipe.
  for (const char* bad : {"level test3 eleven", "level test3 0", "recipe {value=1}",
                          "recipe {value=1,item1={ItemID=1},target={ItemID=2}}",
                          "recipe {value=1,target={ItemID=2}}\nrecipe {value=1,target={ItemID=3}}"})
    EXPECT_FALSE(Scenario::parse(bad, &error)) << bad;
}

}  // namespace
