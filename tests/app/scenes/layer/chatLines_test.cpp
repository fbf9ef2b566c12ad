// The chat's text rules: the world line a message becomes, the whisper lines, the wire form and the
// cut at the end of editing.
#include "app/scenes/layer/chatLines.h"

#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/Value.h"

namespace {

// Feeds record literals through ParseScriptData and compares, byte for byte, the strings chatLines
// builds for the world and whisper lines, then checks the outgoing text and the length cut. A
// literal that does not parse is reported by the helper's EXPECT_TRUE and replaced by an empty
// table, so the test goes on instead of reading an empty optional. In the expected lines \x01 and
// \x02 stand where a player typed square brackets; real brackets there are markup added by the
// code.
Value record(const std::string& text) {
  std::optional<Value> v = ParseScriptData(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : Value::table();
}

TEST(chatLines, AWorldMessageBecomesItsLine) {
  // The viewer is 青云 of area 3 in each case. A line is own when name and area both match; the area
  // prefix appears for a speaker whose area is given and differs from 3.
  const Value ownArea(3);
  // The expected strings are split right after some \x01 and \x02 because a hex escape swallows
  // every hex digit behind it: joined up, the c of color or the 2 of the area would become part of
  // the escape.
  struct Case {
    const char* why;
    const char* message;
    const char* line;
    bool own;
  } cases[] = {
      {"own: same area and name", "{name='青云',areaid=3,gender=1,msg='大家好',ctime=1}",
       "[image=png]common/boy.png[/image][color=4BADEB] 青云 说：[/color][color=EAFF5E]大家好[/color]", true},
      {"the same name from another area", "{name='青云',areaid=5,gender=2,msg='好'}",
       "[image=png]common/girl.png[/image][color=F47FF4] 【5区】青云 说：[/color][color=F6E9B4]好[/color]",
       false},
      {"the speaker's own prefix is dropped once",
       "{name='柳如烟',areaid=3,gender=2,msg='柳如烟 说：柳如烟 说：嗨'}",
       "[image=png]common/girl.png[/image][color=F47FF4] 柳如烟 说：[/color][color=F6E9B4]柳如烟 "
       "说：嗨[/color]",
       false},
      {"no gender: no icon, a red name", "{name='路人',areaid=3,msg='嗯'}",
       "[color=FF0000] 路人 说：[/color][color=F6E9B4]嗯[/color]", false},
      {"a gender other than 1 and 2", "{name='路人',areaid=3,gender=7,msg='嗯'}",
       "[color=FF0000] 路人 说：[/color][color=F6E9B4]嗯[/color]", false},
      {"typed brackets and a bracketed name cannot open markup",
       "{name='[color=00FF00]x',areaid='[2]',gender=1,msg='[color=FF0000]红[/color]'}",
       "[image=png]common/boy.png[/image][color=4BADEB] 【\x01"
       "2\x02区】\x01"
       "color=00FF00\x02x 说：[/color]"
       "[color=F6E9B4]\x01"
       "color=FF0000\x02红\x01/color\x02[/color]",
       false},
      {"emote codes show as pictures", "{name='a',areaid=3,gender=1,msg='#1好#12'}",
       "[image=png]common/boy.png[/image][color=4BADEB] a 说：[/color][color=F6E9B4][image=#1]1.png[/image]好"
       "[image=#12]12.png[/image][/color]",
       false},
      {"missing name, text and area: empty parts, no prefix", "{gender=1}",
       "[image=png]common/boy.png[/image][color=4BADEB]  说：[/color][color=F6E9B4][/color]", false},
  };
  for (const Case& c : cases) {
    const chatLines::worldLine line = chatLines::makeWorldLine(record(c.message), ownArea, "青云");
    EXPECT_EQ(line.text, c.line) << c.why;
    EXPECT_EQ(line.own, c.own) << c.why;
  }
}

TEST(chatLines, WhisperLinesKeepOtherPlayersFromWritingMarkup) {
  // Incoming text has its emote codes expanded (#3 becomes an image tag), while the area of the
  // sender is not shown.
  EXPECT_EQ(chatLines::incomingWhisperLine(record("{name='柳如烟',msg='同行？#3',areaid=3}")),
            "[color=FFFF00]柳如烟 对 你 说：同行？[image=#3]3.png[/image][/color]");
  // A system whisper names nobody: its text as it came.
  EXPECT_EQ(chatLines::incomingWhisperLine(record("{system=1,msg='[系统]维护'}")), "\x01系统\x02维护");
  EXPECT_EQ(chatLines::incomingWhisperLine(record("{name='[x]'}")),
            "[color=FFFF00]\x01x\x02 对 你 说：[/color]");
  // The echo keeps the text as it went out, brackets made harmless for the list.
  EXPECT_EQ(chatLines::outgoingWhisperLine("柳如烟", "a[b]‘c#2"),
            "[color=FF00FF]你 对 柳如烟 说：a\x01"
            "b\x02‘c#2[/color]");
}

TEST(chatLines, TheWireFormTurnsSingleQuotesOnly) {
  // The quote becomes the three UTF-8 bytes of U+2018. Records delimit their strings with single
  // quotes, so a raw one would end the string early.
  EXPECT_EQ(chatLines::wireText("it's \"a\\b\" [x]"), "it\xE2\x80\x98s \"a\\b\" [x]");
}

TEST(chatLines, EditingEndsWithTheTextCutToWholeCharactersWithin90Bytes) {
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "字";
  // nullopt means the text already fits and the field can stay as it is.
  EXPECT_EQ(chatLines::cutToLimit(thirty), std::nullopt) << "90 bytes fit";
  EXPECT_EQ(chatLines::cutToLimit("  " + thirty + "  "), std::nullopt) << "blanks do not count";
  // 91 bytes lose the last one and leave exactly 90.
  EXPECT_EQ(chatLines::cutToLimit(thirty + "a"), thirty);
  // Four-byte characters: 23 of three bytes and 6 of four make 93 bytes; the cut keeps 89.
  std::string mixed;
  for (int i = 0; i < 23; ++i) mixed += "字";
  // Copied before the emoji are added: 69 bytes here plus five emoji of four make 89. The 90th
  // byte would be the first of the sixth emoji, and part of a character must not remain.
  std::string kept = mixed;
  for (int i = 0; i < 6; ++i) mixed += "\xF0\x9F\x98\x80";
  for (int i = 0; i < 5; ++i) kept += "\xF0\x9F\x98\x80";
  EXPECT_EQ(chatLines::cutToLimit(mixed), kept);
}

}  // namespace
