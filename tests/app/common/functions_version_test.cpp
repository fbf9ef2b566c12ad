#include <gtest/gtest.h>

#include "app/common/functions.h"
#include "config.h"
#include "engine/platform/Device.h"

namespace {

TEST(getAppVersion, ByPlatform) {
  engine::Device& device = engine::Device::shared();
  const int build = buildFlags().APP_VERSION;
  const struct {
    const char* platform;
    std::optional<int> packageCode;
    std::optional<int> expected;
  } cases[] = {
      {"linux", std::nullopt, build},   // the desktop takes the build flag
      {"ios", 77, build},               // iOS too, whatever a package would say
      {"android", 31, 31},              // Android asks the installed package
      {"android", std::nullopt, std::nullopt},  // and gives nothing when that fails
      {"mac", 5, std::nullopt},
  };
  for (const auto& c : cases) {
    device.resetForTests();
    device.setPlatformNameForTests(c.platform);
    device.setAppVersionCodeForTests(c.packageCode);
    EXPECT_EQ(getAppVersion(), c.expected) << c.platform;
  }
  device.resetForTests();
}

}  // namespace
