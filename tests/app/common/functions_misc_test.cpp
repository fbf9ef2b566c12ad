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
