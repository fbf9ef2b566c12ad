// The main scene in a running client, for the tests of the main scene and of every screen that lives
// on it: the screen fixture's shell, connection and scripted area server, linked up, with a session
// to log in with, a channel bridge that writes down what it is asked, the program's end recorded
// rather than carried out, and the main scene entered as the current scene (enterMain).
//
// Pages that are not part of the build yet stand in as plain layers (`standInPage`), so the bottom
// menu always has something to show; `standInPages()` puts stand-ins in place of the real pages too,
// for tests of the menu itself. Either way the registry is put back as it was after the test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/moduleRegistry.h"
#include "app/data/playerData.h"
#include "app/scenes/mainPage.h"
#include "app/scenes/mainScene.h"
#include "engine/audio/Audio.h"
#include "engine/core/WallClock.h"
#include "engine/res/ResourceFolder.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace maintest {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;

// A page standing in for one that is not built (or not wanted) in a test. Like the real hall and
// fight view it names itself as the return target when it is made.
class standInPage : public engine::Layer, public mainPage {
 public:
  explicit standInPage(std::string module, engine::WeakRef<mainScene> main)
      : module(std::move(module)), main(main) {
    setName(this->module);
    if (this->module == "hallLayer") playerData::getInstance().prelayer = PRE_LAYER_HALL;
    if (this->module == "fightLayer") playerData::getInstance().prelayer = PRE_LAYER_FIGHT;
  }
  void onUpdatePlayerdata() override { ++playerdataUpdates; }
  void onUpdateProp() override { ++propUpdates; }
  void onUpdateEquip() override { ++equipUpdates; }

  const std::string module;
  engine::WeakRef<mainScene> main;
  int playerdataUpdates = 0;
  int propUpdates = 0;
  int equipUpdates = 0;
};

// A channel bridge that writes down the calls the main scene makes.
class mainBridge : public MyApp::AgentBridge {
 public:
  std::vector<std::string> calls;
  void logout() override { calls.push_back("logout"); }
  void resetLogoutSuccess() override { calls.push_back("resetLogoutSuccess"); }
  void analyticsLogin(const std::string& user, const std::string& name, const std::string& level,
                      const std::string& age, const std::string& gender,
                      const std::string& comefrom) override {
    calls.push_back("analyticsLogin " + user + "," + name + "," + level + "," + age + "," + gender + "," +
                    comefrom);
  }
  void exit() override { calls.push_back("exit"); }
};

class MainFixture : public screentest::ScreenFixture {
 protected:
  static constexpr const char* SESSION = "987654321098765432";

  void SetUp() override {
    ScreenFixture::SetUp();
    // The sounds the scene plays; the audio is silent in tests, but a missing file plays nothing.
    for (const char* sound : {"music/bjmusic.mp3", "music/button.mp3"})
      ASSERT_TRUE(res.writeText(sound, "sound"));
    engine::Audio::shared().stopBackgroundMusic();
    engine::Audio::shared().clearHistory();
    guideManager::getInstance().resetForTesting();
    makeShell(bridge);
    shell->setTerminator([this](int code) { ends.push_back(code); });
    ASSERT_NE(enterStage(), nullptr);
    registry = moduleRegistry::getInstance().snapshotForTesting();
    engine::WallClock::setCurrent(&wallClock);
    playerData::getInstance().setSessionData(
        *parsePayloadRecord(std::string("{Result=1,SessionID=") + SESSION + "}"));
    for (const mainScene::tabSpec& tab : mainScene::TABS) {
      if (!moduleRegistry::getInstance().find(tab.module)) standIn(tab.module);
    }
    connect();
  }
  void TearDown() override {
    main = nullptr;
    ScreenFixture::TearDown();
    engine::Audio::shared().stopBackgroundMusic();
    engine::WallClock::setCurrent(nullptr);
    guideManager::getInstance().resetForTesting();
    moduleRegistry::getInstance().restoreForTesting(std::move(registry));
  }

  // Stand-ins for all seven pages, real ones included.
  void standInPages() {
    std::vector<moduleRegistry::Entry> kept;
    for (moduleRegistry::Entry& e : moduleRegistry::getInstance().snapshotForTesting()) {
      bool page = false;
      for (const mainScene::tabSpec& tab : mainScene::TABS) page = page || lastPart(e.path) == tab.module;
      if (!page) kept.push_back(std::move(e));
    }
    moduleRegistry::getInstance().restoreForTesting(std::move(kept));
    for (const mainScene::tabSpec& tab : mainScene::TABS) standIn(tab.module);
  }
  // Takes a page out of the build (its tab then logs one line and opens nothing).
  void withoutPage(const std::string& module) {
    std::vector<moduleRegistry::Entry> kept;
    for (moduleRegistry::Entry& e : moduleRegistry::getInstance().snapshotForTesting())
      if (lastPart(e.path) != module) kept.push_back(std::move(e));
    moduleRegistry::getInstance().restoreForTesting(std::move(kept));
  }

  // Enters a main scene as the shell does and lets it build; what it sent at construction is read
  // off (sentAtEntry).
  mainScene* enterMain() {
    main = dynamic_cast<mainScene*>(shell->enterScene("mainScene"));
    if (!main) return nullptr;
    app().step(0);
    sentAtEntry = sent();
    return main;
  }
  // Taps the tab (or any widget) with `tag` in the main scene's layout.
  void tapTab(int tag) {
    app().tapNode(engine::findByTag(main->getLayout(), tag));
    step(0);
  }
  // The current page as a stand-in, or nullptr.
  standInPage* page() const { return main ? dynamic_cast<standInPage*>(main->prelayer.get()) : nullptr; }
  // How many pages of `module` stand on the scene (the current one should be the only page).
  int pagesOf(const std::string& module) const {
    int n = 0;
    for (const auto& c : main->getChildren())
      if (auto* p = dynamic_cast<standInPage*>(c.get()); p && p->module == module) ++n;
    return n;
  }
  bool enabled(engine::Widget* w) const { return w && w->isEnabled(); }

  engine::fixtures::ResourceFolder res;
  std::shared_ptr<mainBridge> bridge = std::make_shared<mainBridge>();
  std::vector<int> ends;
  mainScene* main = nullptr;
  std::vector<Msg> sentAtEntry;
  engine::ManualWallClock wallClock;
  std::map<std::string, int> made;  // pages made per module

 private:
  static std::string lastPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/.");
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  void standIn(const std::string& module) {
    moduleRegistry::getInstance().registerModule(
        "test/standin/" + module, mainScene::pageFactory([this, module](mainScene* scene) {
          ++made[module];
          return engine::Ref<engine::Node>(engine::make<standInPage>(module, scene));
        }));
  }

  std::vector<moduleRegistry::Entry> registry;
};

}  // namespace maintest
