// Stand-ins for the main scene's pages and popups in tests: pages that are not part of the build yet
// (or are not wanted in a test) become plain layers, so the bottom menu always has something to show,
// and the registry is put back as it was when the stand-ins go.
#pragma once

#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/common/constants.h"
#include "app/common/moduleRegistry.h"
#include "app/data/playerData.h"
#include "app/scenes/mainPage.h"
#include "app/scenes/mainScene.h"
#include "engine/scene/Layer.h"

namespace maintest {

// A page standing in for one of the bottom menu. Like the real hall and fight view it names itself
// as the return target when it is made; it counts the refreshes the main scene asks of it.
class standInPage : public engine::Layer, public mainPage {
 public:
  standInPage(std::string module, engine::WeakRef<mainScene> main) : module(std::move(module)), main(main) {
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

// The registry as a test changes it; the destructor puts the registrations back.
class moduleStandIns {
 public:
  moduleStandIns() : saved(moduleRegistry::getInstance().snapshotForTesting()) {}
  ~moduleStandIns() { moduleRegistry::getInstance().restoreForTesting(std::move(saved)); }
  moduleStandIns(const moduleStandIns&) = delete;
  moduleStandIns& operator=(const moduleStandIns&) = delete;

  // Takes `module` out of the build (a tab then logs one line and opens nothing).
  void remove(const std::string& module) {
    std::vector<moduleRegistry::Entry> kept;
    for (moduleRegistry::Entry& e : moduleRegistry::getInstance().snapshotForTesting())
      if (lastPart(e.path) != module) kept.push_back(std::move(e));
    moduleRegistry::getInstance().restoreForTesting(std::move(kept));
  }
  // `module` is made by `moduleClass`, in place of the real one if there is one.
  void replace(const std::string& module, std::any moduleClass) {
    remove(module);
    moduleRegistry::getInstance().registerModule("test/standin/" + module, std::move(moduleClass));
  }
  // A stand-in page for `module`.
  void page(const std::string& module) {
    replace(module, mainScene::pageFactory([this, module](mainScene* scene) {
              ++made[module];
              return engine::Ref<engine::Node>(engine::make<standInPage>(module, scene));
            }));
  }
  // Stand-ins for the pages of the bottom menu that are not part of the build; with `all`, for every
  // page.
  void pages(bool all = false) {
    for (const mainScene::tabSpec& tab : mainScene::TABS)
      if (all || !moduleRegistry::getInstance().find(tab.module)) page(tab.module);
  }

  std::map<std::string, int> made;  // stand-in pages made per module

 private:
  static std::string lastPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("/.");
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  std::vector<moduleRegistry::Entry> saved;
};

}  // namespace maintest
