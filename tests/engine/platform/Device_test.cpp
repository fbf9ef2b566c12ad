/*
 * Tests the one Device object that the whole process shares, so the fixture resets it before and
 * after each test and gives it a fresh writable folder. Answering an alert does not run its
 * callback; the callback waits for the next poll(). The install id is kept in a file, so it
 * survives a reset and is read back on the next request.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/Digest.h"

namespace {

using engine::Device;
using engine::Files;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/device_test_XXXXXX";
    // mkdtemp writes the final name over the XXXXXX, so the template has to be a writable array,
    // not a pointer to a literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    Files::shared().setWritablePath(root);
    device.resetForTests();
    device.setAlertMode(Device::AlertMode::Record);
  }
  void TearDown() override {
    device.resetForTests();
    engine::Logger::setSink({});
    engine::Logger::clearSecretValues();
    Files::shared().removeDirectory(root);
  }
  Device& device = Device::shared();
  std::string root;
};

TEST_F(DeviceTest, PlatformNameAndVersionCodeOfTheDesktopAndAStandIn) {
  EXPECT_EQ(device.platformName(), "linux");
  EXPECT_EQ(device.appVersionCode(), std::nullopt);
  device.setPlatformNameForTests("android");
  device.setAppVersionCodeForTests(3);
  EXPECT_EQ(device.platformName(), "android");
  EXPECT_EQ(device.appVersionCode(), 3);
}

TEST_F(DeviceTest, AlertsAreRecordedAndAnsweredLaterThroughTheCallback) {
  std::vector<int> pressed;
  int first = device.alert("网络连接失败", "errorCode: 1", {"重新连接", "退出游戏"},
                           [&](int button) { pressed.push_back(button); });
  int second = device.alert("appVersion: 3.1.0.0", "old", {"进入游戏", "退出游戏"}, [&](int button) {
    pressed.push_back(10 + button);
    // Raising an alert from a callback is allowed; it waits like any other.
    device.alert("again", "m", {"OK"});
  });
  ASSERT_EQ(device.alerts().size(), 2u);
  EXPECT_EQ(device.alerts()[0].title, "网络连接失败");
  EXPECT_EQ(device.alerts()[0].message, "errorCode: 1");
  EXPECT_EQ(device.alerts()[0].buttons, (std::vector<std::string>{"重新连接", "退出游戏"}));

  // Buttons count from 1, so with two buttons both 0 and 3 are refused, as is an id that no alert
  // has. A refused answer does not use up the alert: first still accepts 2 below.
  EXPECT_FALSE(device.answerAlert(first, 0));
  EXPECT_FALSE(device.answerAlert(first, 3));
  EXPECT_FALSE(device.answerAlert(99, 1));
  EXPECT_TRUE(device.answerAlert(second, 1));
  EXPECT_TRUE(device.answerAlert(first, 2));
  EXPECT_FALSE(device.answerAlert(first, 1)) << "an alert is answered once";
  EXPECT_TRUE(pressed.empty()) << "answers arrive from poll()";

  device.poll();
  // Callbacks run in the order of the answers, not of the alerts: second was answered first and
  // gives 10 + 1 = 11, then first gives 2.
  EXPECT_EQ(pressed, (std::vector<int>{11, 2}));
  ASSERT_EQ(device.alerts().size(), 3u);
  EXPECT_FALSE(device.alerts()[2].answered);
  device.poll();
  EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(DeviceTest, AlertWithoutWindowIsRecordedEvenInAutoMode) {
  device.setAlertMode(Device::AlertMode::Auto);
  int id = device.alert("t", "m", {});
  ASSERT_EQ(device.alerts().size(), 1u);
  EXPECT_EQ(device.alerts()[0].buttons.size(), 1u) << "an alert always has a way out";
  EXPECT_TRUE(device.answerAlert(id, 1));
}

TEST_F(DeviceTest, InstallIdIsRandomPrivateStableAndNeverLogged) {
  std::string id = device.installId();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(device.installId(), id);

  struct stat st {};
  ASSERT_EQ(stat((root + "/install_id.dat").c_str(), &st), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const std::string digest = engine::Digest::md5Hex(id);
  ENGINE_LOG_INFO("quick login {Passport='%s',digest=%s}", id.c_str(), digest.c_str());
  ASSERT_EQ(lines.size(), 1u);
  // The line is still logged, but without either value; a digest of the id would mark the install
  // as well as the id does.
  EXPECT_EQ(lines[0].find(id), std::string::npos);
  EXPECT_EQ(lines[0].find(digest), std::string::npos);

  // A later start reads the same id back; a damaged file gives a fresh one.
  device.resetForTests();
  EXPECT_EQ(device.installId(), id);
  // Nine characters instead of 32 hexadecimal digits, so the next start cannot take them as an id.
  ASSERT_TRUE(Files::shared().writeFile(root + "/install_id.dat", "not an id"));
  device.resetForTests();
  std::string fresh = device.installId();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, id);
}

TEST_F(DeviceTest, ExitRequestsAreRecorded) {
  EXPECT_FALSE(device.exitRequested());
  // Both calls return and each is counted, so the test process carries on.
  device.requestExit();
  device.requestExit();
  EXPECT_TRUE(device.exitRequested());
  EXPECT_EQ(device.exitRequestCount(), 2);
}

}  // namespace
