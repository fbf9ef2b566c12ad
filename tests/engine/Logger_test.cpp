/*
 * Checks that secrets are masked, by key name and by registered value, and that lines under the
 * level are dropped. The fixture's sink collects finished lines, so tests going through logf or
 * the macros read the text after masking, while the table test calls redact directly. Sink, keys,
 * values and level are static state shared between tests.
 */
#include "engine/core/Logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RedactCase {
  const char* line;
  const char* expected;
};

class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::addSecretKey("pwd");
    // Registered in mixed case, while two table rows write sessionid in lower case: key matching
    // ignores case.
    engine::Logger::addSecretKey("SessionID");
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    engine::Logger::setSink({});
    engine::Logger::clearSecretValues();
  }
  std::vector<std::string> lines;
};

TEST_F(LoggerTest, MasksSecretKeysInEveryForm) {
  const RedactCase cases[] = {
      {"{Passport='a',pwd='0123abcd'}", "{Passport='a',pwd='***'}"},
      {"{pwd=\"x\\\"y\",n=1}", "{pwd=\"***\",n=1}"},
      {"{SessionID=123456789012345678}", "{SessionID=***}"},
      {"sessionid = 42, other=1", "sessionid = ***, other=1"},
      {"oldpwd=1 stays", "oldpwd=1 stays"},
      {"pwd='unterminated", "pwd='***"},
      {"nothing secret", "nothing secret"},
      // Every key form the payload reader accepts.
      {"{['SessionID']=778899001122,a=1}", "{['SessionID']=***,a=1}"},
      {"{[\"SessionID\"] = '7788'}", "{[\"SessionID\"] = '***'}"},
      {"{[ 'sessionid' ]\t=\n7788}", "{[ 'sessionid' ]\t=\n***}"},
      {"{[--[[note]] 'pwd' --x\n]=--y\n'abcd'}", "{[--[[note]] 'pwd' --x\n]=--y\n'***'}"},
      {"{['Session\\73D']=7788}", "{['Session\\73D']=***}"},
      {"{['\\x53essionID']=7788}", "{['\\x53essionID']=***}"},
      {"{[ [[SessionID]] ]=7788,[ [==[pwd]==]]=[[abcd]]}", "{[ [[SessionID]] ]=***,[ [==[pwd]==]]=***}"},
      {"{SessionID={1,'2'},n=1}", "{SessionID=***,n=1}"},
      {"{['SessionIDx']=1,['x']=2}", "{['SessionIDx']=1,['x']=2}"},
      {"{msg='pwd=abcd'}", "{msg='pwd=***'}"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Logger::redact(c.line), c.expected) << c.line;
}

TEST_F(LoggerTest, MasksRegisteredValuesWhereverTheyStand) {
  engine::Logger::addSecretValue("passport-xyz");
  engine::logf(engine::LogLevel::Info, "user %s logged in as %s", "passport-xyz", "bob");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "user *** logged in as bob");
}

TEST_F(LoggerTest, DropsLinesBelowTheLevel) {
  engine::Logger::setLevel(engine::LogLevel::Warn);
  ENGINE_LOG_INFO("hidden");
  ENGINE_LOG_ERROR("shown %d", 1);
  // Restored before the assertion, which on failure leaves the test and would keep Warn for later
  // tests.
  engine::Logger::setLevel(engine::LogLevel::Debug);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "shown 1");
}

}  // namespace
