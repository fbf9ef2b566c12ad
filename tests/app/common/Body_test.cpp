/*
 * Checks the writing side of the payload notation: bodies built field by field with Body, and
 * whole values written by writePayload. Values that should be writable are compared with exact
 * text, parsed back, or both, so writer and parser are held to the same notation. Values that
 * could not be read back must yield an empty optional, and a refused bare text must also log one
 * warning that leaves the value out. The Refusal fixture collects those warnings through the
 * logger's sink, which it holds only while a test runs.
 */
#include "app/common/Body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/common/ParseScriptData.h"
#include "PayloadTestRead.h"
#include "engine/core/Logger.h"

namespace {

TEST(Body, WritesEveryFormTheScreensSend) {
  // The SessionID lies above 2^53, where a double no longer holds each integer, so it can only
  // come back digit for digit if its received text is kept.
  Value area = read("{AreaID=7,SessionID=123456789012345678,value='north',kind=3}");
  struct {
    // An optional, so a refused body fails the assertion below with its expected text instead of
    // being dereferenced while empty.
    std::optional<std::string> written;
    const char* expected;
  } cases[] = {
      {Body().str(), "{}"},
      {Body().field("AreaID", area["AreaID"]).str(), "{AreaID=7}"},
      {Body().field("ItemID", 1043).field("count", 10).str(), "{ItemID=1043,count=10}"},
      {Body().separator(", ").field("kind", area["kind"]).field("boss", 2).str(), "{kind=3, boss=2}"},
      {Body().separator(", ").field("itemid", 1043).field("kind", 2).field("lock", 1).str(),
       "{itemid=1043, kind=2, lock=1}"},
      {Body().equals(" = ").field("enable", 1).str(), "{enable = 1}"},
      {Body().equals(" =").field("item", 2).field("count", 5).str(), "{item =2,count =5}"},
      {Body().quoted("msg", "hello").str(), "{msg='hello'}"},
      {Body().field("idx", 12).quoted("msg", "hi").str(), "{idx=12,msg='hi'}"},
      {Body().doubleQuoted("city", "洛阳").str(), "{city=\"洛阳\"}"},
      {Body().separator(", ").bare("RoleName", "青山").field("Gender", 2).str(), "{RoleName=青山, Gender=2}"},
      {Body().bare("Family", "emei").str(), "{Family=emei}"},
      {Body().bare("cdkey", "AB12CD").str(), "{cdkey=AB12CD}"},
      {Body().field("id", 17).bare("value", area["value"]).str(), "{id=17,value=north}"},
      {Body().quoted("Passport", "player").quoted("pwd", "0cc175b9c0f1b6a831c399e269772661").bare("ComeFrom", 1).str(),
       "{Passport='player',pwd='0cc175b9c0f1b6a831c399e269772661',ComeFrom=1}"},
      {Body().bare("SessionID", area["SessionID"]).str(), "{SessionID=123456789012345678}"},
      {Body().bare("SessionID", "123456789012345678").str(), "{SessionID=123456789012345678}"},
      {Body().field("SessionID", int64_t{123456789012345678}).str(), "{SessionID=123456789012345678}"},
      {Body().field("rmb", 6.0).field("x", 0.5).str(), "{rmb=6,x=0.5}"},
      {Body().field("on", true).field("items", read("{1,2,{a='b'}}")).str(), "{on=true,items={1,2,{a='b'}}}"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.written) << c.expected;
    EXPECT_EQ(*c.written, c.expected);
    EXPECT_TRUE(ParseScriptData(*c.written)) << *c.written;
  }
}

TEST(Body, ReceivedNumbersAreWrittenBackAsReceived) {
  // These texts would change if rewritten from a double: 0x1F would become 31, 1.50 would lose its
  // zero, 1e-400 would become 0, and the twenty nines would be rounded.
  Value msg = read("{a=0x1F,b=1.50,c=-.5,d=1e-400,e=99999999999999999999}");
  for (const char* key : {"a", "b", "c", "d", "e"}) {
    std::optional<std::string> body = Body().field("k", msg[key]).str();
    ASSERT_TRUE(body);
    std::optional<Value> back = ParseScriptData(*body);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["k"].numberText(), msg[key].numberText());
  }
  // A number whose text does not say its value is written by the rule instead.
  EXPECT_EQ(Body().field("k", Value::numberWithText(5, "6")).str(), "{k=5}");
  // Even a trailing blank disqualifies the kept text, so the number is formatted afresh from its
  // value.
  EXPECT_EQ(Body().field("k", Value::numberWithText(5, "5 ")).str(), "{k=5}");
}

TEST(Body, NumbersFollowTheOneRule) {
  // The expected texts are those of printf's %.14g. 99999999999999 has 14 digits and stays plain,
  // while 1e14 needs 15 and takes an exponent; 0.1 + 0.2 is rounded to 0.3.
  struct {
    double n;
    const char* text;
  } cases[] = {
      {0, "0"},          {42, "42"},
      {-7, "-7"},        {1.5, "1.5"},
      {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.33333333333333"},
      {99999999999999, "99999999999999"}, {1e14, "1e+14"},
      {123456789012345678.0, "1.2345678901235e+17"}, {0.0001, "0.0001"},
      {0.00001, "1e-05"}, {-2.5e-300, "-2.5e-300"},
      {123456.789, "123456.789"}, {100, "100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPayloadNumber(c.n), c.text);
    EXPECT_EQ(Body().field("n", c.n).str(), std::string("{n=") + c.text + "}");
  }
}

TEST(Body, TextsReadBackTheSame) {
  // "\x01" and "23" are separate literals because a hex escape would otherwise swallow the digits.
  // The case matters to the writer too: an unpadded \1 followed by 23 would be read as the single
  // escape \123. The explicit length 8 keeps the zero byte and what follows it.
  const std::vector<std::string> texts = {
      "it's",        "say \"hi\"",     "back\\slash",     "trailing\\",   "\\'",         "line\nbreak\r\n",
      "\ttab\v\f",   "\x01[red]\x02",  "\x01" "23",       "\x7f",         "张三·侠客",    std::string("nul\0byte", 8),
      "\a\b\x1b",    "",               "--not a comment", "]]",           "{a=1}",       "\xff\xfe broken utf-8",
  };
  for (const std::string& text : texts) {
    for (auto write : {&Body::quoted, &Body::doubleQuoted}) {
      std::optional<std::string> body = (Body().*write)("k", text).str();
      ASSERT_TRUE(body);
      // Line breaks and zero bytes have to leave as escapes, although some of the texts contain
      // them raw.
      EXPECT_EQ(body->find('\n'), std::string::npos);
      EXPECT_EQ(body->find('\0'), std::string::npos);
      std::optional<Value> back = ParseScriptData(*body);
      ASSERT_TRUE(back) << *body;
      EXPECT_EQ((*back)["k"].textView(), text) << *body;
    }
  }
}

class Refusal : public testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::setSink([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Warn) warnings.emplace_back(line);
    });
  }
  // The sink captures this fixture, so it must be gone before the fixture is destroyed.
  void TearDown() override { engine::Logger::setSink(nullptr); }
  std::vector<std::string> warnings;
};

TEST_F(Refusal, BareTextThatWouldNotReadBackRefusesTheBody) {
  for (const char* text : {"", "a b", "a,b", "a;b", "a=b", "{a", "a}", "[a", "a]", "'a", "a\"", "a\\", "a\tb",
                           "a\nb", "nil", "true", "9号", "a--b", "a/b"}) {
    // One fixture serves the whole loop, so the count of one below holds per text only if the list
    // starts empty.
    warnings.clear();
    Body body;
    // The refused field stands between two good ones: the later field must neither clear the error
    // nor log a second warning.
    body.field("Gender", 1).bare("RoleName", text).field("after", 2);
    EXPECT_FALSE(body.ok()) << text;
    EXPECT_FALSE(body.str()) << text;
    EXPECT_NE(body.error().find("RoleName"), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u) << text;
    EXPECT_NE(warnings[0].find("RoleName"), std::string::npos);
  }
  // The refused value itself is not logged: it is what the player typed.
  warnings.clear();
  Body().bare("RoleName", "secret name");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].find("secret"), std::string::npos);
}

TEST_F(Refusal, OtherFieldsThatCannotBeWritten) {
  Value deep = Value::table();
  // Starting from one table and wrapping it kMaxPayloadDepth times gives one level more than the
  // limit, before the body adds its own.
  for (int i = 0; i < kMaxPayloadDepth; ++i) {
    Value outer = Value::table();
    outer.push(deep);
    deep = outer;
  }
  // Names, separators and equals signs are checked as well as values; a bad separator refuses the
  // body even when no field follows.
  Body bodies[] = {
      Body().field("n", std::nan("")),
      Body().field("n", std::numeric_limits<double>::infinity()),
      Body().field("n", Value()),
      Body().bare("n", read("{}")),
      Body().bare("n", Value()),
      Body().field("a b", 1),
      Body().field("true", 1),
      Body().field("", 1),
      Body().field("1a", 1),
      Body().separator("x"),
      Body().separator(",,"),
      Body().equals("=="),
      Body().equals(":"),
      Body().field("deep", deep),
  };
  for (Body& b : bodies) EXPECT_FALSE(b.str()) << b.error();
}

TEST(WritePayload, AnyValueReadsBackTheSame) {
  Value v = read("{1,nil,'three',{x={y={}}}}");
  // at(0) is the first positional entry; the number taken from it brings its hexadecimal text
  // along, which is why id is expected as 0x7FFFFFFFFFFF.
  v.set("name", "侠客").set("a b", 2).set("n", -0.25).set("id", read("{0x7FFFFFFFFFFF}").at(0));
  v.setKey(Value(1.5), true).setKey(Value(false), "no").setKey(Value(-3), Value::table());
  std::optional<std::string> text = writePayload(v);
  ASSERT_TRUE(text);
  // Positional entries come first with the nil kept as a hole, then the keyed fields in the order
  // they were set. Keys that are not plain names go into brackets.
  EXPECT_EQ(*text, "{1,nil,'three',{x={y={}}},name='侠客',['a b']=2,n=-0.25,id=0x7FFFFFFFFFFF,[1.5]=true,[false]='no',"
                   "[-3]={}}");
  EXPECT_EQ(read(*text), v);
  EXPECT_EQ(writePayload(Value(std::nan(""))), std::nullopt);
}

TEST(WritePayload, WritesOnlyWhatTheParserReads) {
  Value deep = Value::table();
  // Counting from 1 includes the innermost table, so the result is exactly kMaxPayloadDepth levels
  // deep, the deepest that still reads.
  for (int depth = 1; depth < kMaxPayloadDepth; ++depth) {
    Value outer = Value::table();
    outer.push(deep);
    deep = std::move(outer);
  }
  std::optional<std::string> text = writePayload(deep);
  ASSERT_TRUE(text);
  EXPECT_TRUE(parsePayload(*text));
  // Inside a body the same table is one level deeper than the parser reads.
  EXPECT_FALSE(Body().field("t", deep).str());
  Value deeper = Value::table();
  deeper.push(deep);
  EXPECT_FALSE(writePayload(deeper));
}

}  // namespace
