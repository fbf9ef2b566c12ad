/*
 * Pins the behaviour of the loosely typed value that payload texts are read into. Most tests parse
 * a short text with read() and query the result, where a missing or mistyped field gives the
 * caller's fallback instead of an error. Others build or edit tables through the setters, which
 * must keep positional entries and keyed fields apart just as the parser does. Writing a value and
 * reading it back ties the two sides together.
 */
#include "app/common/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "PayloadTestRead.h"

namespace {

TEST(Value, MissingOrMistypedFieldsReadAsTheFallback) {
  Value msg = read("{Result=1,name='侠客',list={1,2},flag=true,n=2.5}");
  EXPECT_EQ(msg["Result"].asInt(-1), 1);
  EXPECT_EQ(msg["missing"].asInt(-1), -1);
  EXPECT_EQ(msg["name"].asInt(-1), -1);
  EXPECT_EQ(msg["list"].asString("none"), "none");
  // A boolean does not count as a number, nor a number as a boolean: both read as the fallback.
  EXPECT_EQ(msg["flag"].asNumber(7), 7);
  EXPECT_TRUE(msg["flag"].asBool());
  EXPECT_FALSE(msg["Result"].asBool(false));
  // Chains through missing or non-table values stay nil.
  EXPECT_TRUE(msg["missing"]["deeper"].at(3)["x"].isNil());
  EXPECT_TRUE(msg["name"]["x"].isNil());
  EXPECT_EQ(msg["name"].size(), 0u);
  EXPECT_TRUE(msg["n"].fields().empty());
  EXPECT_TRUE(msg.has("name"));
  EXPECT_FALSE(msg.has("Name"));
}

TEST(Value, NumbersAndNumericTextsStandForEachOther) {
  // A text counts as a number only if all of it is one. Blanks around it and hex digits are
  // accepted, so c reads as 31, but the "x" in "12x" makes d fall back. Fractions are cut towards
  // zero, 1.9 to 1 and -1.9 to -1.
  Value msg = read("{a=12,b='12',c=' 0x1F ',d='12x',e=1043,f=1.9,g=-1.9,h=3e9,i=1e300}");
  EXPECT_EQ(msg["b"].asInt(), 12);
  EXPECT_EQ(msg["c"].asNumber(), 31);
  EXPECT_EQ(msg["d"].asInt(-1), -1);
  EXPECT_EQ(msg["e"].asString(), "1043");
  EXPECT_EQ(msg["f"].asInt(), 1);
  EXPECT_EQ(msg["g"].asInt(), -1);
  EXPECT_EQ(msg["h"].asInt(-1), -1);  // beyond int
  EXPECT_EQ(msg["h"].asInt64(), 3000000000);
  EXPECT_EQ(msg["i"].asInt64(-1), -1);
  EXPECT_EQ(Value(0.1).asString(), "0.1");
}

TEST(Value, LongIdsStayExact) {
  // A double is exact for whole numbers only up to 2^53, about 9.0e15. Near 123456789012345678
  // doubles lie 16 apart, so an id that passed through one would come back changed. The value for
  // over exceeds the int64 range and falls back.
  Value msg = read("{SessionID=123456789012345678,s='-923456789012345678',over=99999999999999999999}");
  EXPECT_EQ(msg["SessionID"].asInt64(), 123456789012345678);
  EXPECT_EQ(msg["SessionID"].asString(), "123456789012345678");
  EXPECT_EQ(msg["s"].asInt64(), -923456789012345678);
  EXPECT_EQ(msg["over"].asInt64(-1), -1);
  EXPECT_EQ(Value(int64_t{123456789012345678}).numberText(), "123456789012345678");
}

TEST(Value, FlagsAreOnOnlyAtOne) {
  // Number 1 and text '1' are on. Neither 2 nor the boolean true is, so flag() cannot be swapped
  // for a test of truth.
  Value msg = read("{a=1,b=2,c=0,d='1',e=true}");
  EXPECT_TRUE(msg["a"].flag());
  EXPECT_FALSE(msg["b"].flag());
  EXPECT_FALSE(msg["c"].flag());
  EXPECT_TRUE(msg["d"].flag());
  EXPECT_FALSE(msg["e"].flag());
  EXPECT_FALSE(msg["missing"].flag());
}

TEST(Value, FieldsInArrivalOrderAndPositionalEntriesApart) {
  Value msg = read("{z=1,'first',a=2,[5]='five','second',m=3}");
  std::vector<std::string> keys;
  for (const auto& [key, value] : msg.fields()) keys.push_back(key.asString());
  // Key 5 stays a field because the list ends at 2, and asString() turns the number into "5" here.
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "5", "m"}));
  ASSERT_EQ(msg.size(), 2u);
  EXPECT_EQ(msg.at(0).textView(), "first");
  EXPECT_EQ(msg.at(1).textView(), "second");
  EXPECT_TRUE(msg.at(2).isNil());
  // at() counts from 0 and sees the list only; get() takes the notation's keys, which count from
  // 1, and also finds numeric keys among the fields.
  EXPECT_EQ(msg.get(1).textView(), "first");
  EXPECT_EQ(msg.get(5).textView(), "five");
  EXPECT_TRUE(msg.get(3).isNil());
  EXPECT_EQ(read("{[true]='yes'}").getKey(Value(true)).textView(), "yes");
}

TEST(Value, CopiesAreDeep) {
  Value a = read("{inner={x=1,list={1,2}}}");
  Value b = a;
  Value inner = b["inner"];
  inner.set("x", 2);
  // The edited inner is a separate copy, so it has to be set back into b for the change to show
  // there.
  b.set("inner", inner);
  EXPECT_EQ(a["inner"]["x"].asInt(), 1);
  EXPECT_EQ(b["inner"]["x"].asInt(), 2);
  EXPECT_NE(a, b);
  Value moved = std::move(b);
  EXPECT_EQ(moved["inner"]["list"].at(1).asInt(), 2);
  // The source lives inside the target, so it must be taken out before the target's old content is
  // freed.
  a = a["inner"];  // assigning a part of itself
  EXPECT_EQ(a["x"].asInt(), 1);
}

TEST(Value, SettingFollowsTheNotationsRules) {
  Value t;
  t.set("a", 1).set("b", 2).set("a", 3);
  // Setting a key again changes its value but keeps its place in the order.
  EXPECT_EQ(t.fields()[0].key.textView(), "a");
  EXPECT_EQ(t["a"].asInt(), 3);
  t.erase("a");
  EXPECT_FALSE(t.has("a"));
  t.setKey(Value(2), "two");  // not next to the list: a field
  EXPECT_EQ(t.size(), 0u);
  t.setKey(Value(1), "one");  // extends the list and takes 2 with it
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t.fieldCount(), 1u);
  // Pushing nil adds nothing, so "three" becomes entry 3. Setting entry 3 to nil then shortens the
  // list again.
  t.push(Value()).push("three");
  EXPECT_EQ(t.size(), 3u);
  t.setKey(Value(3), Value());
  EXPECT_EQ(t.size(), 2u);
  t.setKey(Value(), 5);  // a nil key is ignored
  EXPECT_EQ(read("{'one','two',b=2}"), t);
}

TEST(Value, PushContinuesThePositionalKeys) {
  // A push goes to the key after the list's end and then draws in fields that have become
  // adjacent. Here "a" takes 1, "b" takes 2, and the waiting "c" at 3 follows.
  Value later;
  later.setKey(Value(3), "c").push("a").push("b");  // [3] joins the list once 2 is there
  EXPECT_EQ(later.size(), 3u);
  EXPECT_EQ(later.fieldCount(), 0u);
  EXPECT_EQ(writePayload(later), "{'a','b','c'}");
  Value joined;
  joined.setKey(Value(2), "x").push("a").push("b");  // [2] joins after "a": "b" comes third
  EXPECT_EQ(writePayload(joined), "{'a','x','b'}");
}

TEST(Value, KeysTheNotationCannotWriteAreIgnored) {
  Value t = Value::table();
  // Tables, nil and NaN cannot serve as keys, and the value is dropped along with the key. NaN
  // does not even equal itself, so no lookup could find it again.
  t.setKey(Value::table(), 5).setKey(read("{1}"), 5).setKey(Value(), 5).setKey(Value(std::nan("")), 5);
  EXPECT_EQ(t.fieldCount(), 0u);
  EXPECT_EQ(writePayload(t), "{}");
}

// A parsed record whose fields own no memory is freed as one block; once something that does own
// memory is put in place of a field (by any of the three ways), it must be freed too. The sanitizer
// run reports a leak otherwise.
TEST(Value, ReplacingFieldsOfAParsedRecordLeaksNothing) {
  // At 64 characters the text is too long for the small-string buffers of the common standard
  // libraries and needs memory of its own.
  const std::string longText(64, 'x');
  for (int way = 0; way < 3; ++way) {
    std::optional<Value> parsed = parsePayload("{a=1,b=2,{c=3}}");  // as read, not a copy
    ASSERT_TRUE(parsed);
    Value& v = *parsed;
    if (way == 0) v.set("a", longText);
    if (way == 1) v.setKey(Value("a"), read("{1,2,3}"));
    // Assigning through the pointer from find() changes the field without passing through the
    // record's setters.
    if (way == 2) *v.find("a") = longText;
    v.find("b")->set("inner", longText);
    EXPECT_TRUE(v["a"].isString() || v["a"].isTable()) << way;
  }
}

// Random values built through the API: what is written reads back as a value that writes the same.
TEST(Value, RandomValuesWriteReadAndWriteTheSame) {
  // The seed is fixed, so a failure comes back on the next run with the same build.
  std::mt19937 rng(20261230);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::function<Value(int)> make = [&](int depth) -> Value {
    // Below depth 3 only the five plain kinds can be drawn, which ends the recursion. Up to there
    // 5 and 6 both make a table.
    switch (pick(depth > 3 ? 5 : 7)) {
      case 0: return Value(pick(2) == 0);
      case 1: return Value(pick(2000) - 1000);
      // A 32-bit whole number scaled by 2^-60 to 2^19 fits a double exactly, and covers both tiny
      // fractions and large values.
      case 2: return Value(std::ldexp(static_cast<double>(rng()), pick(80) - 60));
      case 3: {
        std::string s(static_cast<size_t>(pick(40)), ' ');
        // Any byte may occur, including zero, quotes and broken UTF-8, so the writer's escaping is
        // exercised too.
        for (char& c : s) c = static_cast<char>(pick(256));
        return Value(s);
      }
      case 4: return Value::numberWithText(123456789012345678.0, "123456789012345678");
      default: {
        Value t = Value::table();
        for (int n = pick(8); n > 0; --n) {
          switch (pick(4)) {
            case 0: t.push(make(depth + 1)); break;
            // Keys 0 to 5 fall inside the list, right after it or away from it, which mixes joined
            // entries with numeric fields.
            case 1: t.setKey(Value(pick(6)), make(depth + 1)); break;
            case 2: t.set(std::string(1, static_cast<char>('a' + pick(4))), make(depth + 1)); break;
            default: t.setKey(make(depth + 1), make(depth + 1)); break;
          }
        }
        return t;
      }
    }
  };
  for (int i = 0; i < 2000; ++i) {
    Value v = make(0);
    std::optional<std::string> once = writePayload(v);
    ASSERT_TRUE(once) << i;
    std::optional<Value> back = parsePayload(*once);
    ASSERT_TRUE(back) << *once;
    // The written texts are compared, not the values. A second write that failed would give an
    // empty optional and so differ from once.
    EXPECT_EQ(writePayload(*back), once) << i;
  }
}

TEST(Value, EqualityIsByValue) {
  // Numbers compare by value whatever their spelling, but the text '1' is not equal to the number
  // 1 even though asInt() reads both alike.
  EXPECT_EQ(read("{1.0,0x10}"), read("{1,16}"));
  EXPECT_NE(read("{a=1,b=2}"), read("{b=2,a=1}"));  // order is part of a record
  EXPECT_NE(read("{'1'}"), read("{1}"));
  EXPECT_EQ(Value(), Value());
}

}  // namespace
