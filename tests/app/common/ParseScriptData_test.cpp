/*
 * Exercises the payload parser from both sides: texts it must read, with the values they give, and
 * texts it must refuse without running away on depth or size. Expected records are mostly stated
 * as the text writePayload gives for the parsed value, while numbers are compared with strtod. The
 * later tests cover the reporting around the parser: ParseScriptData passes an unreadable body to
 * one installed handler, whereas parsePayload and parsePayloadRecord stay quiet. isBareText is
 * checked last, as the test of whether a text may be written without quotes.
 */
#include "app/common/ParseScriptData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/common/Body.h"
#include "engine/core/Logger.h"

namespace {

// The canonical written form of what a text reads as, so a table of cases can say the expected
// record in one short string.
std::string readAs(std::string_view text) {
  // Uses the quiet parser, so no failure handler is involved. The two marker results tell a text
  // that did not parse from a value that could not be written again.
  std::optional<Value> v = parsePayload(text);
  if (!v) return "<unreadable>";
  return writePayload(*v).value_or("<unwritable>");
}

struct ReadCase {
  // Becomes the suffix of the test's name, so it has to be unique and limited to letters, digits
  // and underscores.
  const char* name;
  std::string text;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase; failures then show the payload text.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.text; }

class Readable : public testing::TestWithParam<ReadCase> {};

TEST_P(Readable, ReadsAsExpected) { EXPECT_EQ(readAs(GetParam().text), GetParam().expected) << GetParam().text; }

// Positional entries are numbered by their own count, whatever bracketed keys surround them. In
// {[1]='x','y',[2]='q'} the 'y' is the first positional entry and replaces [1], then [2] continues
// the list, giving {'y','q'}. A nil between entries keeps its place, a trailing one is dropped,
// and a nil for a named key removes the field.
INSTANTIATE_TEST_SUITE_P(
    Notation, Readable,
    testing::Values(
        ReadCase{"EmptyRecord", "{}", "{}"},
        ReadCase{"EmptyWithBlanksAndBreaks", "{ \n\t\r\f\v }", "{}"},
        ReadCase{"TrailingSeparator", "{a=1,}", "{a=1}"},
        ReadCase{"MixedSeparators", "{a=1;b=2,c=3;}", "{a=1,b=2,c=3}"},
        ReadCase{"WhitespaceAroundEverything", "  \n{ a = 1 , [ 'b' ] = 2 }\n ", "{a=1,b=2}"},
        ReadCase{"PositionalThenBracketedFive", "{'x','y',[5]='z'}", "{'x','y',[5]='z'}"},
        ReadCase{"NilAndBareWordLeaveKeysOut", "{a=nil,b=emei,c=1,青山}", "{c=1}"},
        ReadCase{"PositionalNilIsAHole", "{1,nil,3,nil}", "{1,nil,3}"},
        ReadCase{"EscapedSingleQuote", "{a='it\\'s'}", "{a='it\\'s'}"},
        ReadCase{"PlainSingleQuoteInDoubleQuotes", "{a=\"it's\"}", "{a='it\\'s'}"},
        ReadCase{"Booleans", "{t=true,f=false,[true]=1}", "{t=true,f=false,[true]=1}"},
        ReadCase{"Utf8Names", "{名字='侠客',_x1=2}", "{名字='侠客',_x1=2}"},
        ReadCase{"NestedRecords", "{a={b={c={1,{}}}},d=2}", "{a={b={c={1,{}}}},d=2}"},
        ReadCase{"NumberedEntries", "{item1={ItemID=5},item2={ItemID=6}}", "{item1={ItemID=5},item2={ItemID=6}}"},
        ReadCase{"NumbersKeepTheirText", "{1,1.50,.5,5.,1e3,1E-2,0x10,0XfF,-0x1,- 5,-.5e+1}",
                 "{1,1.50,.5,5.,1e3,1E-2,0x10,0XfF,-0x1,-5,-.5e+1}"},
        ReadCase{"TinyNumberReadsAsZero", "{1e-400}", "{1e-400}"},
        ReadCase{"BracketKeysThatContinueTheListJoinIt", "{[3]='c',[1]='a',[2]='b',[5]='e'}", "{'a','b','c',[5]='e'}"},
        ReadCase{"PositionalEntryWinsOverBracketedKey", "{[1]='x','y',[2]='q'}", "{'y','q'}"},
        ReadCase{"PositionalEntryWinsWhenWrittenFirst", "{'y',[1]='x'}", "{'y'}"},
        ReadCase{"PositionalNilDeletesBracketedKey", "{[1]='x',nil}", "{}"},
        ReadCase{"OtherKeyKinds", "{['a b']=1,[1.5]=2,[-1]=3,[0]=4}", "{['a b']=1,[1.5]=2,[-1]=3,[0]=4}"},
        ReadCase{"LaterFieldWinsInFirstPlace", "{a=1,b=2,a=3}", "{a=3,b=2}"},
        ReadCase{"LaterNilRemoves", "{a=1,b=2,a=nil}", "{b=2}"},
        ReadCase{"BracketedTextKeyIsTheSameKey", "{a=1,['a']=2}", "{a=2}"},
        ReadCase{"OneAndOnePointZeroAreOneKey", "{[2]=1,[2.0]=5}", "{[2]=5}"},
        ReadCase{"LineComment", "{a=1 -- note, b=9\n,b=2}", "{a=1,b=2}"},
        ReadCase{"CommentAtEndWithoutBreak", "{a=1}-- done", "{a=1}"},
        ReadCase{"LongComments", "--[[ a\n}}} ]] {a=--[==[ ]] ]==]1}", "{a=1}"},
        ReadCase{"ShortCommentThatLooksLong", "{a=1 --[= not long\n}", "{a=1}"},
        ReadCase{"LongTexts", "{[[a]],[==[x]]y]=]z]==],[[\nline]],[[\r\nb]],[[\n\nc]]}",
                 "{'a','x]]y]=]z','line','b','\\nc'}"},
        ReadCase{"LongTextAsKey", "{[ [[k]] ]=1}", "{k=1}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseScriptData, EscapesGiveTheirBytes) {
  // Decimal escapes take up to three digits, so \0651 is byte 65, 'A', followed by a plain '1'. A
  // backslash before a line break gives one \n, also when the break is \r\n.
  struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"'\\a\\b\\f\\n\\r\\t\\v'", "\a\b\f\n\r\t\v"},
      {"'\\\\\\\"\\''", "\\\"'"},
      {"'\\229\\188\\160'", "\xE5\xBC\xA0"},  // one Chinese character in UTF-8
      {"'\\0651'", "A1"},                       // at most three digits
      {"'\\0'", std::string(1, '\0')},
      {"'a\\\nb'", "a\nb"},
      {"'a\\\r\nb'", "a\nb"},
      {"'\\x41\\x7e'", "A~"},
      {"\"\x01\x02\t\"", "\x01\x02\t"},
  };
  for (const auto& c : cases) {
    std::optional<Value> v = parsePayload(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->textView(), c.expected) << c.text;
  }
}

TEST(ParseScriptData, SpecialNumbersReadAsTheirValues) {
  std::optional<Value> v = ParseScriptData("{n=-1.5e2,h=0x1F,z=-0,big=123456789012345678,f=1e308}");
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["n"].asNumber(), -150);
  EXPECT_EQ((*v)["h"].asInt(), 31);
  EXPECT_EQ((*v)["z"].asNumber(), 0);
  // Compared as text because the value is above 2^53 and a double would round it.
  EXPECT_EQ((*v)["big"].numberText(), "123456789012345678");
  EXPECT_EQ((*v)["f"].asNumber(), 1e308);
}

TEST(ParseScriptData, DecimalsReadAsTheNearestDouble) {
  // The list includes hard roundings: 9007199254740993 is 2^53 + 1, halfway between two doubles,
  // and 4.9e-324 and 1.7976931348623157e308 are the ends of the double range.
  for (const char* text : {"0.1", "1.25e-2", "123456789012345", "1234567890123456", "0.000001", "3.14159", "1e22",
                           "1e23", "9007199254740993", "123456.7890123e-5", "4.9e-324", "1.7976931348623157e308",
                           ".3e-20", "5.e3", "0.30000000000000004"}) {
    std::optional<Value> v = parsePayload(text);
    ASSERT_TRUE(v) << text;
    EXPECT_EQ(v->asNumber(), std::strtod(text, nullptr)) << text;
  }
}

// Digit runs and plain runs of texts are read several bytes at a time: every length, ending right at
// the end of the body or with more bytes behind, must read the same.
TEST(ParseScriptData, RunsOfEveryLengthReadWholeWhereverTheyEnd) {
  // 23 digits, more than a 64-bit integer can hold, so the longer prefixes also cover runs that
  // would overflow one.
  const std::string digits = "98765432109876543210123";
  // The three-byte character is cut apart at some lengths, and its bytes must still come back
  // unchanged. The double quote is ordinary text here because the cases use single quotes.
  const std::string plain = "abc\xe6\x94\xbb\"def ghijklmnopqrstuvwxyz";
  for (size_t n = 1; n <= digits.size(); ++n) {
    std::string number = digits.substr(0, n);
    for (const std::string& text : {number, "-" + number, "{" + number + "}", "{" + number + ",x=1}", number + ".5",
                                    "{k=" + number + "e-3,more='padding to read past'}"}) {
      std::optional<Value> v = parsePayload(text);
      ASSERT_TRUE(v) << text;
      // Finds the number in whichever form the text has: the value itself, the first positional
      // entry, or the field k when there are no positional entries.
      const Value& n0 = v->isTable() ? (v->size() ? v->at(0) : (*v)["k"]) : *v;
      // For records the text is cut from the first digit, and strtod stops by itself at the brace
      // or comma after the number. Texts without a brace are taken whole, which keeps their minus
      // sign.
      std::string source = text.front() == '{' ? text.substr(text.find_first_of("0123456789"), std::string::npos) : text;
      EXPECT_EQ(n0.asNumber(), std::strtod(source.c_str(), nullptr)) << text;
    }
    // A letter directly after the digits must be noticed at each run length, not taken as the end
    // of the number.
    EXPECT_FALSE(parsePayload("{" + number + "x}")) << number;
  }
  for (size_t n = 0; n <= plain.size(); ++n) {
    std::string t = plain.substr(0, n);
    // The run stands alone, on both sides of an escape, and inside a record with more bytes behind
    // it.
    const std::pair<std::string, std::string> cases[] = {
        {"'" + t + "'", t}, {"'" + t + "\\n" + t + "'", t + "\n" + t}, {"{a='" + t + "',b=1}", t}};
    for (const auto& [text, expected] : cases) {
      std::optional<Value> v = parsePayload(text);
      ASSERT_TRUE(v) << text;
      EXPECT_EQ((v->isTable() ? (*v)["a"] : *v).textView(), expected) << text;
    }
    // Without its closing quote, the same run reaches the end of the input and must be refused
    // there.
    EXPECT_FALSE(parsePayload("'" + t)) << t;
    EXPECT_FALSE(parsePayload("'" + t + "\n'")) << t;
  }
}

TEST(ParseScriptData, UnreadableTexts) {
  // Some refusals are easy to miss: {a=--5} starts a comment that swallows the closing brace,
  // 0x10000000000000000 is 2^64, \256 exceeds a byte, and the explicit length 6 leaves a zero byte
  // after the record.
  const std::vector<std::string> cases = {
      "", "   ", "-- only a comment", "{", "{a=1", "{a=1}}", "{a=1}{}", "{a=f()}", "{a=f}()", "{,}", "{;}",
      "{a=1,,b=2}", "{a=1 b=2}", "{a=}", "{=1}", "{a='x}", "{a='x\ny'}", "{a='x\ry'}", "{a=\"x'}", "{a='x\\",
      "{a=[[x}", "{a=[==[x]=]}", "{a=[=x]=]}", "--[[ never closed", "{a=1}--[==[", "{a=1+2}", "{a=-}", "{a=--5}",
      "{a=- -5}", "{a=-x}", "{a=-'1'}", "{a=1e}", "{a=1e+}", "{a=.}", "{a=0x}", "{a=0x1G}", "{a=0x1p4}",
      "{a=5abc}", "{a=5_}", "{a=1..2}", "{a=1.2.3}", "{a=5号}", "{a=1e400}", "{a=-1e400}",
      "{a=0x10000000000000000}", "{a='\\q'}", "{a='\\256'}", "{a='\\x4'}", "{true=1}", "{nil=1}", "{false=1}",
      "{[nil]=1}", "{[foo]=1}", "{[{}]=1}", "{[1]}", "{[1]=}", "{[1]2}", "{a=(1)}", "{a=#t}", "{a=1}x",
      "\xEF\xBB\xBF{}", std::string("{a=1}\0", 6), "{a=function() end}", "return {a=1}", "{a=1 .. 2}"};
  for (const std::string& text : cases) EXPECT_FALSE(parsePayload(text)) << text;
}

TEST(ParseScriptData, OnlyARecordIsABody) {
  // Each of these is a complete value, so parsePayload accepts it; only a table counts as a
  // record.
  for (const char* text : {"5", "'x'", "true", "nil", "[[x]]"}) {
    EXPECT_TRUE(parsePayload(text)) << text;
    EXPECT_FALSE(parsePayloadRecord(text)) << text;
  }
}

TEST(ParseScriptData, NestingIsLimited) {
  // nested(3) gives {{{}}}, so the argument is the number of levels, counting the empty innermost
  // record.
  auto nested = [](int depth) { return std::string(depth, '{') + std::string(depth, '}'); };
  EXPECT_TRUE(parsePayload(nested(kMaxPayloadDepth)));
  PayloadError e;
  EXPECT_FALSE(parsePayload(nested(kMaxPayloadDepth + 1), &e));
  EXPECT_STREQ(e.reason, "records nested too deep");
  EXPECT_FALSE(parsePayload(nested(10000)));
  // Deep nesting through bracketed keys and positional entries counts the same way.
  std::string keys;
  // Each round opens a record and then a bracketed key holding the next record, so the depth grows
  // through keys instead of entries.
  for (int i = 0; i < 10000; ++i) keys += "{[";
  EXPECT_FALSE(parsePayload(keys));
}

TEST(ParseScriptData, GarbageIsUnreadableAndCheap) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string garbage = "{";
  for (int i = 0; i < 64 * 1024; ++i) garbage.push_back(static_cast<char>(rng() & 0xff));
  EXPECT_FALSE(parsePayload(garbage));

  // Structure characters only, in random order.
  const char alphabet[] = "{}[]=,;'\"\\-0x.e a\n";
  std::string structural = "{";
  // The - 1 leaves out the literal's terminating zero.
  for (int i = 0; i < 64 * 1024; ++i) structural.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
  EXPECT_FALSE(parsePayload(structural));

  // Long brackets that almost close, again and again.
  std::string brackets = "{[====[";
  // The text opens with four equals signs and these close with three, so the scan has to try and
  // reject each of them up to the end.
  for (int i = 0; i < 16 * 1024; ++i) brackets += "]===]";
  EXPECT_FALSE(parsePayload(brackets));
  EXPECT_FALSE(parsePayload("{'" + std::string(64 * 1024, 'a')));
  EXPECT_FALSE(parsePayload("{a=" + std::string(64 * 1024, '9') + "e999}"));
}

TEST(ParseScriptData, LargeBodyReadsWhole) {
  std::string records;
  for (int i = 1; i <= 300; ++i) {
    // The name mixes decimal escapes with plain text: \229\136\128 are the bytes E5 88 80.
    records += "item" + std::to_string(i) + "={ItemID=" + std::to_string(1000 + i) + ",name='\\229\\136\\128 " +
               std::to_string(i) + "',attr={" + std::to_string(i) + ",{x=" + std::to_string(i) +
               "}},Lock=" + std::to_string(i % 2) + "},";
  }
  // Guards the test itself: the body has to stay large if the record text is ever shortened.
  ASSERT_GT(records.size(), 8000u);
  std::optional<Value> v = ParseScriptData("{" + records + "}");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->fieldCount(), 300u);
  // at(1) is the second positional entry of attr, the nested {x=300}.
  EXPECT_EQ((*v)["item300"]["attr"].at(1)["x"].asInt(), 300);
  EXPECT_EQ((*v)["item12"]["name"].textView(), "\xE5\x88\x80 12");

  // Every key again: the later fields win and keep the first places (the large-record path).
  std::string repeats;
  // Runs backwards, so item300 would come first if a repeated key moved to its new position. The
  // negative ids show which of the two writes won.
  for (int i = 300; i >= 1; --i) repeats += "item" + std::to_string(i) + "={ItemID=" + std::to_string(-i) + "};";
  v = ParseScriptData("{" + records + repeats + "count=300}");
  ASSERT_TRUE(v);
  // The 300 repeated keys add nothing; only count is new.
  ASSERT_EQ(v->fieldCount(), 301u);
  EXPECT_EQ(v->fields()[0].key.textView(), "item1");
  EXPECT_EQ(v->fields()[0].value["ItemID"].asInt(), -1);
  EXPECT_EQ((*v)["item7"]["ItemID"].asInt(), -7);
  // The later record replaces the earlier one whole, without merging, so the name is gone.
  EXPECT_FALSE((*v)["item7"].has("name"));
  EXPECT_EQ(v->fields().back().key.textView(), "count");
}

class FailureReport : public testing::Test {
 protected:
  void SetUp() override {
    // Copies the body, because the view it is handed need not outlive the call.
    setParseFailureHandler([this](std::string_view body) { reported.emplace_back(body); });
  }
  // The handler captures this fixture and must not remain installed after it.
  void TearDown() override { setParseFailureHandler(nullptr); }
  std::vector<std::string> reported;
};

TEST_F(FailureReport, EveryUnreadableBodyIsReportedOnceAndOnlyByParseScriptData) {
  EXPECT_TRUE(ParseScriptData("{Result=1}"));
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(ParseScriptData("{Result=1"));
  // 7 is a readable value but not a record, which ParseScriptData reports as a failure all the
  // same.
  EXPECT_FALSE(ParseScriptData("7"));
  EXPECT_EQ(reported, (std::vector<std::string>{"{Result=1", "7"}));
  // The quiet forms, for files and for the channel's account data, never report.
  EXPECT_FALSE(parsePayloadRecord("{x"));
  EXPECT_FALSE(parsePayload("{x"));
  EXPECT_EQ(reported.size(), 2u);
}

TEST_F(FailureReport, HandlerMayReplaceItselfWhileRunning) {
  int calls = 0;
  // Replacing the handler may destroy the very function that is running, so the count is raised
  // first and no capture is touched afterwards. The second unreadable body then finds no handler,
  // and the count stays at 1.
  setParseFailureHandler([&](std::string_view) {
    ++calls;
    setParseFailureHandler(nullptr);
  });
  ParseScriptData("{");
  ParseScriptData("{");
  EXPECT_EQ(calls, 1);
}

TEST(ParseFailureReportText, HoldsVersionLineAndBodyWithSecretsMasked) {
  // The last brace belongs to the report: the body {a=1 is copied unclosed and the report's own
  // brace follows it.
  EXPECT_EQ(parseFailureReport("4.1.0", "{a=1"), "{version=4.1.0,errorStack = cannot analysis pakage data.\n{a=1}");
  engine::Logger::addSecretKey("SessionID");
  // The body is cut off and cannot be parsed, so the masking has to work on its raw text. The
  // key's name stays in the report and only its value is hidden.
  std::string report = parseFailureReport("4.1.0", "{SessionID=123456789012345678,x");
  EXPECT_EQ(report.find("123456789012345678"), std::string::npos) << report;
  EXPECT_NE(report.find("SessionID="), std::string::npos);
}

TEST(IsBareText, AcceptsOneNameOrNumberOnly) {
  for (const char* text : {"emei", "青山", "abc123", "_x", "12", "-5", "0x1F", "1.5", "1e5", "123456789012345678"})
    EXPECT_TRUE(isBareText(text)) << text;
  // Stricter than the parser: "- 5" does parse, but comes back as -5 and so would not keep its
  // text. nil, true and false would read as something other than text, and "--1" would start a
  // comment.
  for (const char* text : {"", "a b", "a,b", "a;b", "a=b", "{a", "a}", "[a", "a]", "'a", "a\"", "a\\", "a\tb", "a\nb",
                           "nil", "true", "false", "9号", "a-b", "a--b", "1.2.3", "-", "--1", "1e400", "a/b", " a",
                           "a ", "- 5", "a.b", "a(b)", "#1"})
    EXPECT_FALSE(isBareText(text)) << text;
  // Whatever passes must read back as one value written bare.
  for (const char* text : {"emei", "-5", "0x1F"}) EXPECT_TRUE(parsePayload(std::string("{k=") + text + "}"));
}

}  // namespace
