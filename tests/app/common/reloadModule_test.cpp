/*
 * Registers modules under paths and looks them up again through reloadModule by short name or part
 * of a path. A result needs both a matching path and the type asked for; otherwise the pointer is
 * null. The registry and the log sink are process-wide, so the fixture clears both around each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/common/functions.h"
#include "app/common/moduleRegistry.h"
#include "engine/core/Logger.h"

namespace {

using Factory = std::function<std::string()>;

class ReloadModule : public ::testing::Test {
 protected:
  void SetUp() override {
    moduleRegistry::getInstance().clear();
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    engine::Logger::setSink({});
    moduleRegistry::getInstance().clear();
  }
  std::vector<std::string> lines;
};

TEST_F(ReloadModule, FindsByShortNameOrPathPart) {
  auto& reg = moduleRegistry::getInstance();
  reg.registerModule("app/common/richTextEx", Factory([] { return std::string("ex"); }));
  reg.registerModule("app/common/richText", Factory([] { return std::string("rich"); }));
  reg.registerModule("app/scenes/layer/chatLayer", Factory([] { return std::string("chat"); }));

  // The exact last part wins over an earlier module whose path merely contains the name.
  ASSERT_NE(reloadModule<Factory>("richText"), nullptr);
  EXPECT_EQ((*reloadModule<Factory>("richText"))(), "rich");
  // "layer/chat" is not a complete last part; it matches as a piece of
  // "app/scenes/layer/chatLayer".
  EXPECT_EQ((*reloadModule<Factory>("layer/chat"))(), "chat");

  // Registering the same path again replaces its class.
  reg.registerModule("app/scenes/layer/chatLayer", Factory([] { return std::string("chat2"); }));
  EXPECT_EQ((*reloadModule<Factory>("chatLayer"))(), "chat2");
  EXPECT_EQ(reg.size(), 3u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ReloadModule, MissingOrMistypedGivesNothing) {
  // Stores an int, so a later lookup as Factory finds the path but not the type. That adds a
  // second log line.
  moduleRegistry::getInstance().registerModule("app/scenes/fight/fightLayer", 42);
  EXPECT_EQ(reloadModule<Factory>("worldLayer"), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "can't find module: worldLayer");
  EXPECT_EQ(reloadModule<Factory>("fightLayer"), nullptr);  // registered, but not a Factory
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(reloadModule(""), nullptr);
}

}  // namespace
