// The updater against the local update server program, as a player meets it: started while the
// server is down it ends in the retry alert; the server comes up, "重新连接" is pressed, and the update
// finishes with the server's files. Alerts are answered through the device's recorded alerts.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>

#include "ServerProgram.h"
#include "launcher/LauncherFixture.h"

namespace {

// A loopback port nothing listens on now: taken from the system and let go.
int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(s);
  return port;
}

class UpdateServerDown : public LauncherFixture, protected devplay::ServerProgram {
 protected:
  void TearDown() override {
    stopProgram();
    LauncherFixture::TearDown();
  }

  // Starts the program with its update server on `port`, publishing `folder`, and waits (bounded)
  // for the line that says it listens.
  bool startServer(int port, const fs::path& folder) {
    const std::vector<std::string> args = {"--port-login",     "0",
                                           "--port-area",      "0",
                                           "--update-port",    std::to_string(port),
                                           "--updates",        folder.string(),
                                           "--update-version", "2.0.0"};
    if (!startProgram(args)) return false;
    return !readUntil(std::regex("update server: version 2\\.0\\.0, 1 files")).empty();
  }
};

TEST_F(UpdateServerDown, TheRetryAlertComesAndReconnectFinishesTheUpdateOnceTheServerIsUp) {
  const int port = freePort();
  ASSERT_GT(port, 0);
  Launcher::setServer("http://127.0.0.1:" + std::to_string(port) + "/udp/");

  startUpdater();
  runUntilEnd();
  LauncherScene* failed = scene();
  ASSERT_EQ(failed->state(), LauncherScene::State::Failed);
  EXPECT_EQ(failed->result(), Launcher::NETWORK_ERROR);
  ASSERT_FALSE(engine::Device::shared().alerts().empty());
  EXPECT_EQ(lastAlert().id, failed->errorAlertId());
  EXPECT_EQ(lastAlert().title, "网络连接失败");
  EXPECT_EQ(lastAlert().buttons, (std::vector<std::string>{"重新连接", "退出游戏"}));
  EXPECT_TRUE(shells.empty());

  const fs::path published = root / "published";
  writeFile(published / "res" / "news.txt", "news of the day");
  ASSERT_TRUE(startServer(port, published)) << console;

  answerError(1);  // "重新连接"
  ASSERT_NE(scene(), failed);
  runUntilEnd();
  EXPECT_EQ(scene()->result(), Launcher::SUCCESSED);
  EXPECT_EQ(readFile(upd / "res" / "news.txt"), "news of the day");
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(shells[0].first, "2.0.0");
  EXPECT_EQ(exits, 0);
}

}  // namespace
