// The client on its road into the world: the screen fixture with the login scene first, as the
// desktop starts, against the scripted login server (and the area server after the area choice).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ScreenFixture.h"
#include "app/MyApp.h"
#include "app/common/cmd.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/loginScene.h"
#include "config.h"

namespace roadtest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;

class RoadFixture : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    loginScene::setLoginServer(ScriptedGameServer::kHost, login.port());
  }
  void TearDown() override {
    ScreenFixture::TearDown();
    loginScene::setLoginServer(LOGIN_IP_ADDRESS, LOGIN_PORT);
  }

  // Starts the client as the desktop does (the login scene first) and waits for the login link.
  void startAtLogin() {
    shell->run();
    step();
    ASSERT_TRUE(waitConnected(login));
  }

  // Enters a new login scene and waits until its new link to the login server is up.
  void reenterLogin() {
    const std::size_t before = login.clientCount();
    shell->enterScene("loginScene");
    ASSERT_TRUE(until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && login.clientCount() > before;
    }));
  }

  // Opens the account layer with the login button of the login scene.
  loginLayer* openAccountLayer() {
    auto* scene = currentAs<loginScene>();
    if (!scene) return nullptr;
    app().tapNode(scene->getLoginButton());
    step(0);
    return scene->getAccountLayer();
  }
};

}  // namespace roadtest
