#include <gtest/gtest.h>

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
  EXPECT_EQ(tableText(Value("plain")), "\"plain\"");
}

TEST(printTable, PrintsThroughTheLoggerWithoutSecrets) {
  playerData::resetForTesting();
  playerData::getInstance().setLoginInfo("user1", "d41d8cd98f00b204e9800998ecf8427e");
  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  const auto v = parsePayloadRecord("{Passport='p',pwd='d41d8cd98f00b204e9800998ecf8427e',note='d41d8cd98f00b204e9800998ecf8427e'}");
  ASSERT_TRUE(v);
  printTable(*v);
  engine::Logger::setSink({});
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
  setLabelCount(nullptr, Value(5));
  engine::Logger::setSink({});
  EXPECT_EQ(lines, (std::vector<std::string>{"setLabelCount: not Label widget", "setLabelCount: not Label widget"}));
}

}  // namespace
