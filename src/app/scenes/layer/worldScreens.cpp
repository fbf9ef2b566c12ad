#include "app/scenes/layer/worldScreens.h"

#include <functional>

#include "app/common/moduleRegistry.h"
#include "app/scenes/layer/hallLayer.h"

class mainScene;

namespace {
// The class of a main-scene page: made for the main scene that shows it.
using pageFactory = std::function<engine::Ref<engine::Node>(mainScene* main)>;
}  // namespace

void registerWorldScreens() {
  moduleRegistry& modules = moduleRegistry::getInstance();
  // The hall keeps the main scene (weakly) to pass it on to what it opens.
  modules.registerModule("app/scenes/layer/hallLayer", pageFactory([](mainScene* main) {
                           return engine::Ref<engine::Node>(engine::make<hallScene>(main));
                         }));
}
