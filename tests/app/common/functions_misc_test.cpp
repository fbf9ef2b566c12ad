/*
 * Checks small shared helpers that turn a `Value` into text, seconds or image names, together with
 * table printing, the account record and the count on a label. Most inputs are parsed from payload
 * text first, so the helpers see values in the shape the parser builds. Two things outlive a
 * single test: the `playerData` singleton, which is reset before and after use, and the logger's
 * sink, a lambda that refers to a local vector. That sink has to be detached before the vector
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ParseScriptData.h"
#include "app/common/functions.h"
#include "app/data/playerData.h"
#include "engine/core/Logger.h"

namespace {

TEST(printTable, OneFieldPerLineNestedByFourBlanks) {
  const auto v = parsePayloadRecord("{'a', n=5, s='x\"y', sub={k=true, [3]='z'}, empty={}}");
  ASSERT_TRUE(v);
  // An entry without a key prints with its index, so 'a' becomes [1], while named keys print bare.
  // Fields keep the order in which they were written: [3] comes after k inside sub.
  EXPECT_EQ(tableText(*v),
            "{\n"
            "    [1] = \"a\"\n"
            "    n = 5\n"
            "    s = \"x\\\"y\"\n"
            "    sub = {\n"
            "        k = true\n"
            "        [3] = \"z\"\n"
            "    }\n"
            "    empty = {\n"
            "    }\n"
            "}");
  // A value that is no table prints as itself, a quoted string without braces.
  EXPECT_EQ(tableText(Value("plain")), "\"plain\"");
}

TEST(printTable, PrintsThroughTheLoggerWithoutSecrets) {
  playerData::resetForTesting();
  playerData::getInstance().setLoginInfo("user1", "d41d8cd98f00b204e9800998ecf8427e");
  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  // The text given to setLoginInfo comes back under `pwd` and also under the neutral key `note`,
  // so hiding fields by their name alone would not be enough.
  const auto v = parsePayloadRecord("{Passport='p',pwd='d41d8cd98f00b204e9800998ecf8427e',note='d41d8cd98f00b204e9800998ecf8427e'}");
  ASSERT_TRUE(v);
  printTable(*v);
  engine::Logger::setSink({});
  // Two braces and three fields make five lines, each handed to the sink on its own. A hidden
  // field still takes up its line.
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& l : lines) EXPECT_EQ(l.find("d41d8cd98f00b204"), std::string::npos) << l;
  playerData::resetForTesting();
}

TEST(getAccountInformation, TakesLoginAttributesAndOrigin) {
  playerData::resetForTesting();
  playerData& pd = playerData::getInstance();
  pd.setLoginInfo("acc", "x");
  pd.setComefrom(Value(12));
  auto prop = parsePayloadRecord("{short='李四',level=30,age='18',gender=2}");
  ASSERT_TRUE(prop);
  pd.setPropData(*prop);
  // The types are converted both ways: age arrives as the string '18' and becomes a number,
  // comefrom goes in as the number 12 and comes out as text.
  const accountInformation info = getAccountInformation();
  EXPECT_EQ(info.user, "acc");
  EXPECT_EQ(info.shortName, "李四");
  EXPECT_EQ(info.level, 30);
  EXPECT_EQ(info.age, 18);
  EXPECT_EQ(info.gender, 2);
  EXPECT_EQ(info.comefrom, "12");
  playerData::resetForTesting();
}

}  // namespace

#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace {

TEST(setLabelCount, ShowsCountsAboveOne) {
  auto label = engine::Text::create("old", "font/huakang.ttf", 20);
  const struct {
    Value count;
    const char* shown;
  } cases[] = {
      {Value(0), ""}, {Value(1), ""}, {Value(2), "x2"}, {Value("abc"), ""}, {Value("15"), "x15"},
      {Value(), ""}, {Value(1.5), "x1.5"}, {Value(-3), ""},
  };
  // One label serves all rows. Value() follows "x15" and Value(-3) follows "x1.5", so an empty
  // result proves that the old text is cleared and not just left alone.
  for (const auto& c : cases) {
    setLabelCount(label.get(), c.count);
    EXPECT_EQ(label->getString(), c.shown) << c.count.asString("nil");
  }
  auto bitmap = engine::TextBMFont::create();
  setLabelCount(bitmap.get(), Value(3));
  EXPECT_EQ(bitmap->getString(), "x3");
}

TEST(setLabelCount, OtherWidgetsOnlyLog) {
  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto image = engine::ImageView::create();
  setLabelCount(image.get(), Value(5));
  // A null widget takes the same way as a widget of the wrong type: one log line and no crash.
  setLabelCount(nullptr, Value(5));
  engine::Logger::setSink({});
  EXPECT_EQ(lines, (std::vector<std::string>{"setLabelCount: not Label widget", "setLabelCount: not Label widget"}));
}

}  // namespace

namespace {

// Each case: a time as the server sends it (payload text), its whole seconds and its clock text.
TEST(formatHms, WholeSecondsOfAServerTimeAsHoursMinutesSeconds) {
  struct row {
    const char* value;
    std::int64_t seconds;
    const char* text;
  };
  // Fractions are cut, not rounded (59.9 gives 59), and negative times end at 0. Hours do not wrap
  // into days: 360000 / 3600 = 100.
  for (const row& r : std::vector<row>{{"3725", 3725, "01:02:05"},
                                       {"59.9", 59, "00:00:59"},
                                       {"'61'", 61, "00:01:01"},
                                       {"-5", 0, "00:00:00"},
                                       {"'soon'", 0, "00:00:00"},
                                       {"{}", 0, "00:00:00"},
                                       {"360000", 360000, "100:00:00"}}) {
    const auto v = parsePayload(r.value);
    ASSERT_TRUE(v) << r.value;
    EXPECT_EQ(wholeSeconds(*v), r.seconds) << r.value;
    EXPECT_EQ(formatHms(wholeSeconds(*v)), r.text) << r.value;
  }
  EXPECT_EQ(wholeSeconds(Value()), 0);
  // This negative number does not pass through wholeSeconds, so formatHms has to stop at zero by
  // itself.
  EXPECT_EQ(formatHms(-3600), "00:00:00");
}

// Only a whole number names a numbered image; the digits are written by the client.
TEST(numberImage, OnlyWholeNumbersNameAnImage) {
  struct row {
    const char* value;
    std::optional<std::string> name;
  };
  // The name is built from the number, not from the text received: 3.0 gives head3. '3/../../x' is
  // refused as a whole instead of being read up to its leading 3, and 1e12 is refused although it
  // is whole.
  for (const row& r : std::vector<row>{{"3", "head/head3.png"},
                                       {"'12'", "head/head12.png"},
                                       {"0", "head/head0.png"},
                                       {"3.0", "head/head3.png"},
                                       {"2.5", std::nullopt},
                                       {"-1", std::nullopt},
                                       {"'../../etc/x'", std::nullopt},
                                       {"'3/../../x'", std::nullopt},
                                       {"1e12", std::nullopt},
                                       {"true", std::nullopt},
                                       {"{}", std::nullopt}}) {
    const auto v = parsePayload(r.value);
    ASSERT_TRUE(v) << r.value;
    EXPECT_EQ(numberImage("head/head", *v, ".png"), r.name) << r.value;
  }
  // Nil gives no name here, whereas wholeSeconds turns it into 0. The difference matters because 0
  // names a valid image.
  EXPECT_EQ(numberImage("common/family_", Value(), ".png"), std::nullopt);
}

}  // namespace
