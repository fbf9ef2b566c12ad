// What reaches the console: valid UTF-8 as it is, stray bytes escaped; and lines below the level
// are neither formatted nor do their arguments run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"

namespace {

using engine::Logger;
using engine::LogLevel;

class LoggerTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Logger::setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    Logger::setSink({});
    Logger::setLevel(LogLevel::Debug);
  }
  std::vector<std::string> lines;
};

TEST_F(LoggerTextTest, WritesUtf8AsItIsAndEscapesEveryByteOfNoCharacter) {
  struct Case {
    std::string in;
    const char* out;
  };
  const Case cases[] = {
      {"欢迎来到江湖 ok", "欢迎来到江湖 ok"},
      {"\xF0\x9F\x98\x80 emoji", "\xF0\x9F\x98\x80 emoji"},
      {"bad \xFF\xFE end", "bad \\xFF\\xFE end"},
      {"cut \xE4\xBD", "cut \\xE4\\xBD"},                      // a character cut at the end
      {"\xE4\xBD" "x\xE5\xA5\xBD", "\\xE4\\xBDx\xE5\xA5\xBD"},  // cut before another byte, then a whole one
      {"\x80 lone continuation", "\\x80 lone continuation"},
      {"\xC0\xAF overlong", "\\xC0\\xAF overlong"},
      {"\xE0\x80\xAF overlong", "\\xE0\\x80\\xAF overlong"},
      {"\xED\xA0\x80 surrogate", "\\xED\\xA0\\x80 surrogate"},
      {"\xF4\x90\x80\x80 too high", "\\xF4\\x90\\x80\\x80 too high"},
      {"gbk \xC4\xE3\xBA\xC3", "gbk \\xC4\\xE3\\xBA\\xC3"},
  };
  for (const auto& c : cases) {
    lines.clear();
    Logger::write(LogLevel::Info, c.in);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.out) << c.in;
  }
}

TEST_F(LoggerTextTest, ALineBelowTheLevelDoesNotEvenEvaluateItsArguments) {
  Logger::setLevel(LogLevel::Info);
  int evaluated = 0;
  auto costly = [&] {
    ++evaluated;
    return "body";
  };
  ENGINE_LOG_DEBUG("payload unreadable: %s", costly());
  engine::logf(LogLevel::Debug, "not formatted %d", 1);
  EXPECT_EQ(evaluated, 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(Logger::enabled(LogLevel::Debug));
  EXPECT_TRUE(Logger::enabled(LogLevel::Info));

  // Used as the only statement of an if without braces, the macro still binds like one call.
  bool shown = false;
  if (shown)
    ENGINE_LOG_INFO("never");
  else
    ENGINE_LOG_INFO("else branch %s", costly());
  EXPECT_EQ(evaluated, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "else branch body");
}

}  // namespace
