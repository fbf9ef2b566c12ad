// The main scene in a running client, for the tests of the main scene and of every screen that lives
// on it: the screen fixture's shell, connection and scripted area server, linked up, with a session
// to log in with, a channel bridge that writes down what it is asked, the program's end recorded
// rather than carried out, and the main scene entered as the current scene (enterMain).
//
// Pages that are not part of the build yet stand in as plain layers (`standInPage`, StandInPages.h),
// so the bottom menu always has something to show; `standInPages()` puts stand-ins in place of the
// real pages too, for tests of the menu itself, and `standInPopups()` does the same for the popups.
// Either way the registry is put back as it was after the test.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../ScreenFixture.h"
#include "StandInPages.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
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

// A popup standing in for one the scene opens by name; it keeps the record it was made with.
class standInPopup : public engine::Layer {
 public:
  standInPopup(std::string module, Value record) : module(std::move(module)), record(std::move(record)) {
    setName(this->module);
  }
  const std::string module;
  const Value record;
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
    modules = std::make_unique<moduleStandIns>();
    engine::WallClock::setCurrent(&wallClock);
    playerData::getInstance().setSessionData(
        *parsePayloadRecord(std::string("{Result=1,SessionID=") + SESSION + "}"));
    modules->pages();
    popups.clear();
    connect();
  }
  void TearDown() override {
    main = nullptr;
    ScreenFixture::TearDown();
    engine::Audio::shared().stopBackgroundMusic();
    engine::WallClock::setCurrent(nullptr);
    guideManager::getInstance().resetForTesting();
    modules.reset();
  }

  // Stand-ins for all seven pages, real ones included.
  void standInPages() { modules->pages(true); }
  void withoutModule(const std::string& module) { modules->remove(module); }
  void replaceModule(const std::string& module, std::any moduleClass) {
    modules->replace(module, std::move(moduleClass));
  }
  // Stand-ins for the popups the scene opens by name: each a plain layer that keeps its record.
  void standInPopups() {
    for (const char* module : {"upgradeLayer", "beatBossLayer", "successTip", "detailLayer", "equipDetail",
                               "rechargeLayer", "openNewLayer"}) {
      replaceModule(module, screenFactory([this, module](const Value& record) {
                      popups.push_back({module, record});
                      auto popup = engine::make<standInPopup>(module, record);
                      return engine::Ref<engine::Node>(popup);
                    }));
    }
    replaceModule("profitLayer", mainScene::profitFactory([this](int kind, const Value& record) {
                    popups.push_back({"profitLayer " + std::to_string(kind), record});
                    return engine::Ref<engine::Node>(engine::make<standInPopup>("profitLayer", record));
                  }));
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
  bool enabled(engine::Widget* w) const { return w && w->isEnabled(); }

  engine::fixtures::ResourceFolder res;
  std::shared_ptr<mainBridge> bridge = std::make_shared<mainBridge>();
  std::vector<int> ends;
  mainScene* main = nullptr;
  std::vector<Msg> sentAtEntry;
  engine::ManualWallClock wallClock;
  std::unique_ptr<moduleStandIns> modules;
  std::map<std::string, int>& made() { return modules->made; }  // stand-in pages made per module
  struct popupMade {
    std::string module;
    Value record;
  };
  std::vector<popupMade> popups;  // stand-in popups in the order they were made
};

}  // namespace maintest
