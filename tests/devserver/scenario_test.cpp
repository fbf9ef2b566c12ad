// The scenario reader: the statements of the world (reply, at, every, role, character, seed) and
// the line numbers of the lines it cannot read.
#include "Scenario.h"

#include <gtest/gtest.h>

#include "app/common/cmd.h"

namespace {

using devserver::Scenario;

// Parses text that is meant to be valid. On failure it reports the reader's error as a non-fatal
// failure and returns a default Scenario, so the calling test keeps running; that is why the tests
// assert a list's size before they index into it.
Scenario read(const std::string& text) {
  std::string error;
  std::optional<Scenario> s = Scenario::parse(text, &error);
  EXPECT_TRUE(s) << error;
  return s.value_or(Scenario());
}

// The six lines give five replies in file order, so index 3 is the start line and index 4 the stop
// line. The every line has to be there because it declares the group round, and a start or stop of
// an undeclared group is refused.
TEST(ScenarioReader, ReadsReplyLinesWithAndWithoutACondition) {
  Scenario s = read(
      "reply CMD_ENTER_WORLD CMD_RED_POINTS {name='main_bag',enable=1}\n"
      "reply CMD_FIGHT_PAGE mode=town CMD_MAP_INFO {short='扬州'}\n"
      "reply CMD_FIGHT_PAGE name='小白' CMD_FLOAT_WORD\n"
      "every round 8 0 CMD_FIGHT_ATTRIB {combat='start'}\n"
      "reply CMD_FIGHT_OB start round\n"
      "reply CMD_FIGHT_PAGE kind=2 stop round\n");
  ASSERT_EQ(s.replies.size(), 5u);  // the every line is not a reply
  EXPECT_EQ(s.replies[0].request, static_cast<std::uint32_t>(CMD_ENTER_WORLD));
  // A line with no condition leaves the key empty, which is how it differs from a conditional one.
  EXPECT_EQ(s.replies[0].key, "");
  EXPECT_EQ(s.replies[0].msg, static_cast<std::uint32_t>(CMD_RED_POINTS));
  EXPECT_EQ(s.replies[0].body, "{name='main_bag',enable=1}");
  EXPECT_EQ(s.replies[1].key, "mode");
  EXPECT_EQ(s.replies[1].value, "town");
  // A value is one word; quotes around it are taken off.
  EXPECT_EQ(s.replies[2].value, "小白");
  // A command written without a body gets the empty record, so callers can always send body as it
  // stands.
  EXPECT_EQ(s.replies[2].body, "{}");
  // A start or stop line sends no command of its own: msg stays 0 and group and start carry the
  // order instead.
  EXPECT_EQ(s.replies[3].msg, 0u);
  EXPECT_TRUE(s.replies[3].start);
  EXPECT_EQ(s.replies[3].group, "round");
  EXPECT_FALSE(s.replies[4].start);
  // A condition can stand before stop just as it can before a command.
  EXPECT_EQ(s.replies[4].key, "kind");
}

TEST(ScenarioReader, ReplyConditionsCompareTheFieldAsText) {
  Scenario s = read(
      "reply CMD_FIGHT_PAGE mode=town CMD_MAP_INFO {short='town'}\n"
      "reply CMD_FIGHT_PAGE kind=2 CMD_MAP_INFO {short='two'}\n"
      "reply CMD_FIGHT_PAGE CMD_FLOAT_WORD {msg='any'}\n"
      "reply CMD_FIGHT_PAGE flag=true CMD_HINT_WINDOW\n");
  // Collects the bodies of the matching replies in the order repliesTo gives them. Each line in
  // this scenario has a different body, so the body tells which line matched.
  auto bodies = [&](const std::string& body) {
    std::vector<std::string> out;
    for (const Scenario::reply* r : s.repliesTo(CMD_FIGHT_PAGE, body)) out.push_back(r->body);
    return out;
  };
  using list = std::vector<std::string>;
  // Every matching line answers, not just the first: the mode=town line holds and the line without
  // a condition holds for any body.
  EXPECT_EQ(bodies("{mode='town'}"), (list{"{short='town'}", "{msg='any'}"}));
  EXPECT_EQ(bodies("{kind=2}"), (list{"{short='two'}", "{msg='any'}"}));
  // The number 2 and the string '2' both read as the text 2, so a client may send either form.
  EXPECT_EQ(bodies("{kind='2'}"), (list{"{short='two'}", "{msg='any'}"}));
  // Here both named fields are present but with other values, which counts as no match.
  EXPECT_EQ(bodies("{kind=3,mode='field'}"), (list{"{msg='any'}"}));
  // A boolean compares as the word true. The matching line is last in the file and has no body, so
  // it comes second and as the empty record.
  EXPECT_EQ(bodies("{flag=true}"), (list{"{msg='any'}", "{}"}));
  // An unreadable request is not an error here: no condition can hold on it, but lines without a
  // condition still answer.
  EXPECT_EQ(bodies("not a record"), (list{"{msg='any'}"}));
  EXPECT_TRUE(s.repliesTo(CMD_ENTER_WORLD, "{}").empty());
}

TEST(ScenarioReader, ReadsTimedAndRepeatingPushes) {
  Scenario s = read(
      "at 5 CMD_MSG_SCROLL {top=0,message='b',count=1}\n"
      "at 1.5 CMD_FLOAT_WORD {msg='a'}\n"
      "at 5 CMD_HINT_WINDOW {message='c'}\n"
      "at 0 CMD_RED_POINTS {name='fight_map',enable=1}\n"
      "every 10 5 CMD_FLOAT_WORD {msg='tick'}\n"
      "every round 8 7.5 CMD_FIGHT_ATTRIB {combat='end'}\n");
  // The four at lines land in timeds and the two every lines in repeats, each kind in its own
  // list.
  ASSERT_EQ(s.timeds.size(), 4u);
  // In time order, file order for equal times.
  EXPECT_EQ(s.timeds[0].at, 0);
  // This line is second in the file but sorts before both pushes at 5. The fractions used here,
  // 1.5 and 7.5, are exact in binary, so comparing them with plain equality works.
  EXPECT_EQ(s.timeds[1].at, 1.5);
  EXPECT_EQ(s.timeds[1].body, "{msg='a'}");
  // Both remaining pushes are at 5 seconds; a sort that is not stable could swap them and change
  // what the client sees first.
  EXPECT_EQ(s.timeds[2].msg, static_cast<std::uint32_t>(CMD_MSG_SCROLL));
  EXPECT_EQ(s.timeds[3].msg, static_cast<std::uint32_t>(CMD_HINT_WINDOW));
  ASSERT_EQ(s.repeats.size(), 2u);
  // With no word before the numbers the repeat belongs to no group, shown as an empty name. The
  // first number is then the period and the second the offset.
  EXPECT_EQ(s.repeats[0].group, "");
  EXPECT_EQ(s.repeats[0].period, 10);
  EXPECT_EQ(s.repeats[0].offset, 5);
  EXPECT_EQ(s.repeats[1].group, "round");
  EXPECT_EQ(s.repeats[1].period, 8);
  EXPECT_EQ(s.repeats[1].offset, 7.5);
  EXPECT_EQ(s.repeats[1].body, "{combat='end'}");
}

TEST(ScenarioReader, ReadsRolesTheStartRecordAndTheSeed) {
  Scenario s = read(
      "role test 青云 1 wudang\n"
      "character {level=15,short='少侠'}\n"
      "seed 42\n");
  // Checked first because the lookups below use the map's operator[], which would insert an empty
  // role for a missing account.
  ASSERT_EQ(s.roles.count("test"), 1u);
  EXPECT_EQ(s.roles["test"].name, "青云");
  EXPECT_EQ(s.roles["test"].gender, 1);
  EXPECT_EQ(s.roles["test"].family, "wudang");
  // The record is kept as the text that was written, not as a parsed value.
  EXPECT_EQ(s.character, "{level=15,short='少侠'}");
  EXPECT_EQ(s.seed, 42u);
}

// Each case holds a bad text and the whole message expected for it, so rewording a message in the
// reader means changing it here too.
TEST(ScenarioReader, ReportsTheLineItCannotRead) {
  struct bad {
    const char* text;
    const char* error;
  } cases[] = {
      {"reply CMD_NOPE CMD_FLOAT_WORD {}", "line 2: unknown command CMD_NOPE"},
      {"reply CMD_ENTER_WORLD CMD_NOPE {}", "line 2: unknown command CMD_NOPE"},
      {"reply CMD_ENTER_WORLD", "line 2: a command name is missing"},
      {"reply CMD_ENTER_WORLD =x CMD_FLOAT_WORD",
       "line 2: reply expects <key>=<value>, a command, start or stop"},
      {"reply CMD_ENTER_WORLD mode CMD_FLOAT_WORD",
       "line 2: reply expects <key>=<value>, a command, start or stop"},
      {"reply CMD_ENTER_WORLD CMD_FLOAT_WORD {msg='x'",
       "line 2: the body of CMD_FLOAT_WORD is not a readable record"},
      {"reply CMD_FIGHT_OB start", "line 2: reply start needs a group"},
      {"reply CMD_FIGHT_OB start round", "line 2: no every line of the group round"},
      {"at CMD_FLOAT_WORD {}", "line 2: at needs a number of seconds"},
      {"at -1 CMD_FLOAT_WORD {}", "line 2: at needs a number of seconds"},
      {"at 2s CMD_FLOAT_WORD {}", "line 2: at needs a number of seconds"},
      {"at 2 CMD_FLOAT_WORD nope", "line 2: the body of CMD_FLOAT_WORD is not a readable record"},
      {"every 0 0 CMD_FLOAT_WORD {}", "line 2: every needs a period of at least 0.01 seconds"},
      {"every round CMD_FLOAT_WORD {}", "line 2: every needs a period of at least 0.01 seconds"},
      {"every 8 CMD_FLOAT_WORD {}", "line 2: every needs an offset in seconds"},
      {"every round 8 0 CMD_NOPE {}", "line 2: unknown command CMD_NOPE"},
      {"role test 青云 3 wudang", "line 2: the gender of a role is 1 or 2"},
      {"role test 青云 1 nowhere", "line 2: unknown sect nowhere"},
      {"role test 青云", "line 2: role needs an account, a name, a gender and a sect"},
      {"character {level=", "line 2: the character is not a readable record"},
      {"seed -3", "line 2: seed needs a whole number"},
      {"skill {level=3}", "line 2: the skill is not a record with a name (long)"},
      {"skill {long=''}", "line 2: the skill is not a record with a name (long)"},
      {"skill {long='a'}\nskill {long='a',level=2}", "line 3: the skill is given twice"},
      {"template {short='x'}", "line 2: the template item is not a record with an ItemID"},
      {"other abc Boots {}", "line 2: the other player's idx is no number"},
      {"other 512 Hat {}", "line 2: unknown slot Hat"},
      {"other 512 Boots {short=", "line 2: the other player's item is not a readable record"},
      {"paysandbox yes", "line 2: paysandbox is on or off"},
  };
  for (const bad& c : cases) {
    std::string error;
    EXPECT_FALSE(Scenario::parse(std::string("account test 123456\n") + c.text + "\nquicklogin on\n", &error))
        << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // A group check names the reply line, not the end of the file.
  std::string error;
  EXPECT_FALSE(Scenario::parse("reply CMD_FIGHT_OB stop fight\n\nevery round 8 0 CMD_FLOAT_WORD\n", &error));
  EXPECT_EQ(error, "line 1: no every line of the group fight");
}

TEST(ScenarioReader, ReadsTemplateItemsAndOtherPlayersItems) {
  const Scenario s = read(
      "template {ItemID=5001,short='青锋剑',exp=0}\n"
      "other 123456789012345678 Helmet {short='玄铁盔',level=8}\n");
  EXPECT_EQ(s.templates, std::vector<std::string>{"{ItemID=5001,short='青锋剑',exp=0}"});
  ASSERT_EQ(s.others.size(), 1u);
  // The key joins the player's idx and the slot's number, so Helmet becomes 4. The idx has 18
  // digits, more than 32 bits can hold, and must come through digit for digit.
  EXPECT_EQ(s.others[0].first, "123456789012345678/4");
}

}  // namespace
