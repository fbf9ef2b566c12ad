#include "app/scenes/layer/worldScreens.h"

#include <functional>

#include "app/common/moduleRegistry.h"
#include "app/scenes/layer/fight/fightLayer.h"

class mainScene;

namespace {
// The class of a main-scene page: made for the main scene that shows it.
using pageFactory = std::function<engine::Ref<engine::Node>(mainScene* main)>;
}  // namespace

void registerWorldScreens() {
  moduleRegistry& modules = moduleRegistry::getInstance();
  // The fight view keeps nothing of the main scene: everything it needs is in the player data.
  modules.registerModule("app/scenes/layer/fight/fightLayer", pageFactory([](mainScene*) {
                           return engine::Ref<engine::Node>(engine::make<fightLayer>());
                         }));
}
