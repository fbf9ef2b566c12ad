/*
 * Checks that build flags and the start-up configuration are fixed once per run, either by the
 * first explicit fill or by the first read, and that later attempts return false and change
 * nothing. These values are process-wide, as are the logger level and the director, so the fixture
 * resets the flags on both sides of a test and restores the other two afterwards.
 */
#include "config.h"

#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/scene/Director.h"

namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { resetBuildFlagsForTesting(); }
  void TearDown() override {
    resetBuildFlagsForTesting();
    engine::Logger::setLevel(engine::LogLevel::Debug);
    engine::Director::instance().reset();
  }
};

TEST_F(ConfigTest, FirstFillWinsAndLaterFillsAreRefused) {
  BuildFlags phone{4, false, true};
  ASSERT_TRUE(setBuildFlags(phone));
  // Each of the three fields differs from the first fill, so a partial overwrite would show in the
  // checks below.
  EXPECT_FALSE(setBuildFlags(BuildFlags{7, true, false}));
  EXPECT_EQ(buildFlags().APP_VERSION, 4);
  EXPECT_FALSE(buildFlags().CONFIG_AUTOPATCH);
  EXPECT_TRUE(buildFlags().CONFIG_RELEASE);
}

TEST_F(ConfigTest, ReadingFirstFixesTheBuildValues) {
  BuildFlags built = BuildFlags::fromBuild();
  EXPECT_EQ(built.APP_VERSION, CLIENT_APP_VERSION);
  EXPECT_EQ(built.CONFIG_AUTOPATCH, CLIENT_CONFIG_AUTOPATCH != 0);
  EXPECT_EQ(built.CONFIG_RELEASE, CLIENT_CONFIG_RELEASE != 0);
  EXPECT_EQ(buildFlags().APP_VERSION, built.APP_VERSION);
  // No explicit fill came before this one. Reading buildFlags() above was enough to fix the
  // values, so the fill is refused.
  EXPECT_FALSE(setBuildFlags(BuildFlags{9, !built.CONFIG_AUTOPATCH, !built.CONFIG_RELEASE}));
  EXPECT_EQ(buildFlags().CONFIG_AUTOPATCH, built.CONFIG_AUTOPATCH);
}

TEST_F(ConfigTest, ConfigurationSetsTheLoggerAndTheDesignSizeOnce) {
  engine::Director& director = engine::Director::instance();
  // The starting size, policy and level differ from what the configuration sets, so the checks
  // below cannot pass by leftover values.
  director.setDesignResolutionSize(engine::Size(960, 640), engine::ResolutionPolicy::FixedHeight);
  engine::Logger::setLevel(engine::LogLevel::Debug);
  EXPECT_TRUE(applyConfiguration());
  EXPECT_EQ(engine::Logger::level(), engine::LogLevel::Info);
  EXPECT_EQ(director.getDesignResolutionSize().width, 1280);
  EXPECT_EQ(director.getDesignResolutionSize().height, 720);
  // A desktop window of any shape shows the whole design area.
  EXPECT_EQ(director.getResolutionPolicy(), engine::ResolutionPolicy::ShowAll);
  // A level chosen after the first call must survive the second, which returns false without
  // touching the logger.
  engine::Logger::setLevel(engine::LogLevel::Error);
  EXPECT_FALSE(applyConfiguration());
  EXPECT_EQ(engine::Logger::level(), engine::LogLevel::Error);
}

// A value below 0 is treated like 0, so -1 still lets errors through.
TEST(ConfigDebugLevel, MapsToLoggerLevels) {
  const std::pair<int, engine::LogLevel> cases[] = {{-1, engine::LogLevel::Error},
                                                    {0, engine::LogLevel::Error},
                                                    {1, engine::LogLevel::Warn},
                                                    {2, engine::LogLevel::Info},
                                                    {3, engine::LogLevel::Debug}};
  for (auto [debug, level] : cases) EXPECT_EQ(logLevelForDebug(debug), level) << debug;
}

}  // namespace
