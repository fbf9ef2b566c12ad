// The local game server program as the README runs it, played through by the real client: the
// account login, the recent area, the move to its area server with the session id, the dialogue of
// its default scenario, the main scene and the world it is given, and the renewal of the link after a
// long pause in the background.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "../app/scenes/RoadFixture.h"
#include "../app/scenes/StandInPages.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/selectScene.h"
#include "app/ui/warnTip.h"
#include "engine/core/WallClock.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextField.h"

extern char** environ;

namespace {

class DevServer : public roadtest::RoadFixture {
 protected:
  // Starts the program on ports of the system's choice with a scenario; its console is read back.
  void spawn(const std::string& scenario) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = "tools/devserver/devserver";
    std::vector<std::string> args = {program, "--port-login", "0",     "--update-port",
                                     "0",     "--scenario",   scenario};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    errors = out[0];
  }
  // Reads the program's console until `pattern` is found (bounded) and gives the match.
  std::smatch readUntil(const std::regex& pattern) {
    std::smatch found;
    for (int i = 0; i < 50 && !std::regex_search(console, found, pattern); ++i) {
      pollfd p{errors, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      ssize_t n = read(errors, buf, sizeof buf);
      if (n <= 0) break;
      console.append(buf, static_cast<std::size_t>(n));
    }
    std::regex_search(console, found, pattern);
    return found;
  }
  // The default play (or another scenario of the program's folder), with the client pointed at its
  // login server.
  void startDefault(const std::string& scenario = "default.scenario") {
    startWith(std::string(DEVSERVER_SOURCE_DIR) + "/" + scenario);
  }
  void startWith(const std::string& path) {
    spawn(path);
    // The first line names the ports the system chose.
    std::smatch found = readUntil(
        std::regex("login server on 127\\.0\\.0\\.1:(\\d+), area server on 127\\.0\\.0\\.1:(\\d+)"));
    ASSERT_FALSE(found.empty()) << console;
    loginPort = std::stoi(found[1]);
    loginScene::setLoginServer("127.0.0.1", loginPort);
  }
  void SetUp() override {
    RoadFixture::SetUp();
    // Pages of the bottom menu that are not part of the build yet stand in as plain layers.
    pages = std::make_unique<maintest::moduleStandIns>();
    pages->pages();
    engine::WallClock::setCurrent(&wallClock);
  }
  void TearDown() override {
    engine::WallClock::setCurrent(nullptr);
    pages.reset();
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    if (errors >= 0) close(errors);
    RoadFixture::TearDown();
  }
  // From the start of the client through the account login with `account` (password 123456).
  void logIn(const std::string& account) {
    shell->run();
    step();
    ASSERT_TRUE(connectedTo(loginPort));
    auto* scene = currentAs<loginScene>();
    ASSERT_NE(scene, nullptr);
    app().tapNode(scene->getLoginButton());
    step(0);
    loginLayer* layer = scene->getAccountLayer();
    ASSERT_NE(layer, nullptr);
    layer->getAccountField()->insertText(account);
    layer->getPasswordField()->insertText("123456");
    app().tapNode(engine::findByTag(layer->getLayout(), loginLayer::TAG_LOGIN));
  }
  bool connectedTo(int port) {
    return until([&] {
      auto& s = net::getInstance().socket;
      return s && s->isConnect() && net::getInstance().port == port;
    });
  }

  // From the start of the client with the account "test" through the area choice and the dialogue
  // of the default play into the main scene.
  mainScene* intoTheWorld() {
    logIn("test");
    if (!until([&] { return currentAs<selectScene>() != nullptr; })) return nullptr;
    auto* select = currentAs<selectScene>();
    step(1);
    EXPECT_TRUE(select->selectedid);
    EXPECT_EQ(select->slot(1)->getTitleText(), "江湖三区 · 华山论剑");
    app().tapNode(engine::findByTag(select->getAreaLayout(), selectScene::TAG_ENTER));
    if (!until([&] { return currentAs<initScene>() != nullptr; })) return nullptr;
    auto* entry = currentAs<initScene>();
    EXPECT_NE(net::getInstance().port, loginPort);
    if (!until([&] { return entry->textTable.size() == 3; })) return nullptr;
    step(1);
    engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
    for (int i = 0; i < 3; ++i) {
      app().tapNode(touchArea);
      step(0);
    }
    if (!until([&] { return entry->tip->isVisible(); })) return nullptr;
    step(1.05);
    return currentAs<mainScene>();
  }

  std::unique_ptr<maintest::moduleStandIns> pages;
  engine::ManualWallClock wallClock;
  std::string console;
  pid_t pid = -1;
  int errors = -1;
  int loginPort = 0;
};

TEST_F(DevServer, TheDefaultPlayTakesTheClientIntoTheMainSceneOnTheHall) {
  startDefault();
  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->pretag, TAG_HALL);
  EXPECT_NE(main->prelayer.get(), nullptr);
  // The scene asked for the world, and the world answered with the character.
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), 15);
}

TEST_F(DevServer, AMinuteInTheBackgroundRenewsTheLinkAndLogsInAgainWithoutTheDialogue) {
  startDefault();
  mainScene* first = intoTheWorld();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > 0; }));
  const std::size_t pages = readCount(CMD_DIALOG_LIST);
  const std::size_t records = readCount(CMD_CHAR_ATTRIB);
  EXPECT_EQ(pages, 3u);

  app().enterBackground();
  wallClock.advance(60);
  app().enterForeground();
  ASSERT_TRUE(until([&] { return currentAs<mainScene>() && currentAs<mainScene>() != first; }));
  mainScene* fresh = currentAs<mainScene>();
  // The session login skips the entry: the fresh scene is given the world again, and no dialogue.
  ASSERT_TRUE(until([&] { return readCount(CMD_CHAR_ATTRIB) > records; }));
  for (int i = 0; i < 5; ++i) step(0.1);
  EXPECT_EQ(readCount(CMD_DIALOG_LIST), pages);
  EXPECT_EQ(current(), fresh);
  EXPECT_EQ(fresh->pretag, TAG_HALL);
  EXPECT_EQ(playerData::getInstance().propData["level"].asInt(), 15);
}

// The default play with its timed pushes replaced by one base change a moment after the entry.
TEST_F(DevServer, TheWorldOfTheDefaultEntryReachesThePlayerDataTheMarkersAndTheBar) {
  std::ifstream in(std::string(DEVSERVER_SOURCE_DIR) + "/default.scenario");
  std::string scenario, line;
  while (std::getline(in, line))
    if (line.rfind("at ", 0) != 0) scenario += line + "\n";
  scenario += "at 0.2 CMD_BASE_CHANGED {exp=4200,silver=13000}\n";
  const std::string path = folder + "/world.scenario";
  std::ofstream(path) << scenario;
  startWith(path);

  mainScene* main = intoTheWorld();
  ASSERT_NE(main, nullptr);
  ASSERT_TRUE(until([&] { return readCount(CMD_RED_POINTS) > 0 && readCount(CMD_MSG_SCROLL) >= 2; }));
  playerData& pd = playerData::getInstance();
  EXPECT_EQ(pd.propData["level"].asInt(), 15);
  EXPECT_EQ(pd.propData["exp"].asInt(), 3200);
  EXPECT_EQ(pd.propData["next_exp"].asInt(), 8000);
  EXPECT_TRUE(pd.equipList.has_value());
  EXPECT_TRUE(pd.itemList.has_value());
  EXPECT_TRUE(main->redpoint["main_bag"].get()->isVisible());
  EXPECT_NE(main->upobj.get(), nullptr);
  EXPECT_NE(main->downobj.get(), nullptr);
  // From level 12 on the quests tab shows.
  EXPECT_TRUE(main->taskButton->isVisible());

  // The first record leaves the bar alone; the base change moves it.
  EXPECT_FLOAT_EQ(main->getExpBar()->getPercent(), 0);
  ASSERT_TRUE(until([&] { return readCount(CMD_BASE_CHANGED) > 0; }));
  EXPECT_FLOAT_EQ(main->getExpBar()->getPercent(), 4200.0f / 8000.0f * 100);
  EXPECT_EQ(pd.propData["silver"].asInt(), 13000);
}

TEST_F(DevServer, AScenarioItCannotReadStopsItAtStartWithTheLine) {
  const std::string path = folder + "/bad.scenario";
  std::ofstream(path) << "account test 123456\nsend CMD_NOPE {}\n";
  spawn(path);
  EXPECT_FALSE(readUntil(std::regex("line 2: unknown command CMD_NOPE")).empty()) << console;
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The first child of `parent` of the kind T, or nullptr.
template <class T>
T* childOf(engine::Node* parent) {
  for (const auto& c : parent->getChildren())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

// A new character's road: the role creation form, the sect choice and the notice board as the local
// server drives them, then the dialogue and the request for the main scene.
TEST_F(DevServer, ANewCharacterIsCreatedJoinsASectReadsTheNoticesAndAsksForTheWorld) {
  startDefault("role.scenario");
  logIn("new");
  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  step(1);
  app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  initScene* entry = currentAs<initScene>();

  ASSERT_TRUE(until([&] { return childOf<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  createRoleLayer* form = childOf<createRoleLayer>(entry->getDialogView());
  step(1);
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_FEMALE));
  form->editBox->setString("青山");
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_CONFIRM));
  EXPECT_EQ(form->getLayout(), nullptr);

  ASSERT_TRUE(until([&] { return childOf<selectFamilyLayer>(entry->getDialogView()) != nullptr; }));
  selectFamilyLayer* sects = childOf<selectFamilyLayer>(entry->getDialogView());
  engine::Ref<selectFamilyLayer> keep(sects);
  step(1);
  sects->showPage(7);
  EXPECT_EQ(sects->currentFamily, "wudang");
  app().tapNode(engine::findByTag(sects->getLayout(), selectFamilyLayer::TAG_CONFIRM));
  ASSERT_NE(warnTip::getInstance(), nullptr);
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  ASSERT_TRUE(until([&] { return sects->getParent() == nullptr; }));

  ASSERT_TRUE(until([&] { return childOf<upgradeLog>(entry) != nullptr; }));
  upgradeLog* board = childOf<upgradeLog>(entry);
  step(0.2);
  EXPECT_TRUE(entry->notify);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_UPDATE_TAB));
  EXPECT_EQ(board->getCurrentTab(), 2);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_CLOSE));
  EXPECT_EQ(childOf<upgradeLog>(entry), nullptr);

  ASSERT_TRUE(until([&] { return entry->textTable.size() == 2; }));
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 2; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  // After a notice board the world is entered at once.
  ASSERT_TRUE(until([&] { return current()->getName() == "mainScene"; }));
}

// The default play's account without a character goes along the new character's road.
TEST_F(DevServer, TheDefaultPlayTakesTheNewbieAccountToRoleCreation) {
  startDefault();
  logIn("newbie");
  ASSERT_TRUE(until([&] { return currentAs<selectScene>() != nullptr; }));
  step(1);
  app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
  ASSERT_TRUE(until([&] { return currentAs<initScene>() != nullptr; }));
  initScene* entry = currentAs<initScene>();
  EXPECT_TRUE(until([&] { return childOf<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  // The server found its banned words in the resource folder.
  EXPECT_EQ(console.find("no data/filterWord.txt"), std::string::npos) << console;
}

}  // namespace
