// The fixture of the world's tests on the default play (or another one): the local game server on
// its manual clock, a login with the test account, the choice of area 3 and an area link whose
// character has entered the world. What the entry brought, late parts included, is let go, so that
// `link->got` starts with the test's own traffic.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Clock.h"
#include "DevLink.h"
#include "GameServer.h"
#include "app/common/Body.h"
#include "engine/platform/Digest.h"

namespace devtest {

class WorldFixture : public ::testing::Test {
 protected:
  // The default play, or another play of the program's folder whose world entry brings `entered`
  // messages.
  explicit WorldFixture(std::string scenario = "default.scenario", std::size_t entryMessages = 8)
      : play(std::move(scenario)), entered(entryMessages) {}

  void SetUp() override {
    std::string error;
    std::optional<devserver::Scenario> s =
        devserver::Scenario::load(std::string(DEVSERVER_SOURCE_DIR) + "/" + play, &error);
    ASSERT_TRUE(s) << error;
    server = std::make_unique<devserver::GameServer>(std::move(*s), 0, 0, &clock);
    ASSERT_TRUE(server->start());
    DevLink login(*server, server->loginPort());
    login.send(CMD_LOGIN,
               *Body().quoted("Passport", "test").quoted("pwd", engine::Digest::md5Hex("123456")).str());
    ASSERT_TRUE(login.waitFor(1));
    ASSERT_TRUE(login.request(CMD_SELECT_AREA, "{AreaID=3}", 1));
    link = std::make_unique<DevLink>(*server, server->areaPort());
    link->send(CMD_LOGIN, "{SessionID=" + login.body(1)["SessionID"].numberText() + "}");
    ASSERT_TRUE(link->waitFor(4));
    ASSERT_TRUE(link->request(CMD_DIALOG_READY, "{}", 1));
    ASSERT_TRUE(link->request(CMD_ENTER_WORLD, "{}", entered));
    link->settle(0);
    link->got.clear();
  }

  // Sends `msg` and gives the names of the `replies` answers and of whatever came with them; their
  // bodies stay in `link->got` until the next call.
  std::vector<std::string> exchange(std::uint32_t msg, const std::string& body, std::size_t replies) {
    link->got.clear();
    EXPECT_TRUE(link->request(msg, body, replies)) << body;
    link->settle(0);
    return link->names();
  }

  const std::string play;
  const std::size_t entered;
  devserver::ManualClock clock;
  std::unique_ptr<devserver::GameServer> server;
  std::unique_ptr<DevLink> link;
};

}  // namespace devtest
