#include <gtest/gtest.h>

#include <string>

#include "app/common/ParseScriptData.h"
#include "app/common/functions.h"
#include "app/data/filterWord.h"

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct LenCase {
  std::string text;
  int limit;
  int expected;
};

TEST(getlenutf8, CutsAtWholeCharacters) {
  const std::string zhong = "\xE4\xB8\xAD";  // one three-byte character
  const LenCase cases[] = {
      {repeat(zhong, 31), 90, 90},           // 93 bytes cut back to 30 whole characters
      {repeat(zhong, 30), 90, 90},           // exactly at the limit
      {"hello", 90, 5},                      // fits: whole length
      {"", 90, 0},
      {zhong, 2, 0},                         // limit smaller than the first character
      {"ab" + zhong, 4, 2},                  // the character would straddle the limit
      {"\x80\x80" "a", 2, 2},                // stray continuation bytes count one each
      {"a\xE4\xB8", 90, 3},                  // a character cut short by the end ends there
      {"a\xF0\x9F\x98\x80" "b", 5, 5},       // four-byte character
      {"a\xF0\x9F\x98\x80" "b", 4, 1},
      {"\xFC\x80\x80\x80\x80\x80x", 6, 6},   // six-byte lead
      {"abc", 0, 0},
      {"abc", -3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(getlenutf8(c.text, c.limit), c.expected) << "limit " << c.limit << " size " << c.text.size();
  }
}

TEST(num2expression, ReplacesEachCodeOnce) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a#1b#12", "a[image=#1]1.png[/image]b[image=#12]12.png[/image]"},
      {"#3#3", "[image=#3]3.png[/image][image=#3]3.png[/image]"},
      {"# x#", "# x#"},                              // "#" without digits changes nothing
      {"##5", "#[image=#5]5.png[/image]"},
      {"#007", "[image=#007]007.png[/image]"},       // all the digits that follow
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(num2expression(c.in), c.out) << c.in;
}

TEST(brackets, RoundTripAndMarkupCannotOpen) {
  const std::string text = "[color=FF0000]hi[/color] a]b[";
  const std::string special = bracket2special(text);
  EXPECT_EQ(special.find('['), std::string::npos);
  EXPECT_EQ(special.find(']'), std::string::npos);
  EXPECT_EQ(special2bracket(special), text);
  EXPECT_EQ(bracket2special("[]"), std::string("\x01\x02"));
}

TEST(special2string, EscapesForSingleQuotedField) {
  EXPECT_EQ(special2string("a'b\"c\\d"), "a\xE2\x80\x98" "b\\\"c\\\\d");
  EXPECT_EQ(special2string("plain 中文"), "plain 中文");
  // Put between single quotes, the result reads back as the typed text with ' turned into U+2018.
  for (const std::string typed : {"it's", "say \"hi\"", "back\\slash\\", "\\'", "'\"\\'"}) {
    const auto body = parsePayloadRecord("{msg='" + special2string(typed) + "'}");
    ASSERT_TRUE(body) << typed;
    std::string expected;
    for (char c : typed) expected += c == '\'' ? std::string("\xE2\x80\x98") : std::string(1, c);
    EXPECT_EQ((*body)["msg"].asString(), expected) << typed;
  }
}

TEST(haveSpecial, RefusesEveryBodyCharacter) {
  for (const char* bad : {"a\\b", "a\"b", "a'b", "a/b", "a b", "a\tb", "a\nb", "a,b", "a;b", "a=b", "a{b", "a}b",
                          "a[b", "a]b"}) {
    EXPECT_TRUE(haveSpecial(bad)) << bad;
  }
  for (const char* good : {"", "张三", "abc_12", "x-y.z"}) EXPECT_FALSE(haveSpecial(good)) << good;
}

TEST(filterWord, ParsesTheListFormat) {
  const auto list = filterWord::parseList("# comment\nfoo\r\n\nbar \nlast");
  EXPECT_EQ(list, (std::vector<std::string>{"foo", "bar ", "last"}));
}

TEST(filterWord, MatchesLiterallyAndFoldsLatinCase) {
  filterWord& words = filterWord::getInstance();
  const auto saved = words._getFilterWord();
  words.setWords({"坏蛋", "Bad", "a.c", "", "sb "});
  EXPECT_TRUE(isFilterWord("你是坏蛋吗"));
  EXPECT_TRUE(isFilterWord("so BAD"));
  EXPECT_TRUE(isFilterWord("xa.cx"));
  EXPECT_FALSE(isFilterWord("abc"));     // "." is a plain character, not a wildcard
  EXPECT_FALSE(isFilterWord("坏人"));
  EXPECT_FALSE(isFilterWord("usb"));     // the trailing blank is part of the entry
  EXPECT_TRUE(isFilterWord("sb 123"));
  EXPECT_FALSE(isFilterWord(""));        // the empty entry was dropped, it would match everything
  words.setWords(saved);
}

TEST(filterWord, ShippedListLoadsAndCatchesCommonWords) {
  filterWord& words = filterWord::getInstance();
  ASSERT_TRUE(words.reload());
  EXPECT_GT(words._getFilterWord().size(), 300u);
  EXPECT_TRUE(isFilterWord("你个傻逼"));
  EXPECT_TRUE(isFilterWord("出售金锭加QQ"));
  EXPECT_TRUE(isFilterWord("FUCK"));
  EXPECT_FALSE(isFilterWord("大侠请留步"));
  EXPECT_FALSE(isFilterWord("张无忌"));
}

}  // namespace

namespace {

// Ordinary chat of the game must pass the shipped list: an entry that sits inside everyday words
// would refuse harmless lines.
TEST(filterWord, EverydayChatPasses) {
  filterWord& words = filterWord::getInstance();
  ASSERT_TRUE(words.reload());
  for (const char* line : {"我妈妈的生日快到了", "今日你在哪里刷级", "敌人逼近了，快跑", "他妈妈做的饭很好吃",
                           "grapefruit juice", "一起刷装备吧", "花草你喜欢吗", "大奶奶身体好", "这个加速器不错",
                           "丢你的东西在这里", "逼真的画面", "有没有充值卡活动"}) {
    EXPECT_FALSE(isFilterWord(line)) << line;
  }
}

}  // namespace
