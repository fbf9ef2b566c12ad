#include "app/scenes/layer/worldScreens.h"

#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/fight/mapViewLayer.h"
#include "app/scenes/layer/fight/npcListLayer.h"
#include "app/scenes/layer/fight/npcLookLayer.h"
#include "app/scenes/mainScene.h"

void registerWorldScreens() {
  moduleRegistry& modules = moduleRegistry::getInstance();
  // The fight view keeps nothing of the main scene: everything it needs is in the player data.
  modules.registerModule("app/scenes/layer/fight/fightLayer", mainScene::pageFactory([](mainScene*) {
                           return engine::Ref<engine::Node>(engine::make<fightLayer>());
                         }));
  // The panels of exploration, opened by the fight view.
  registerScreen<mapViewLayer>("app/scenes/layer/fight/mapViewLayer");
  registerScreen<npcListLayer>("app/scenes/layer/fight/npcListLayer");
  registerScreen<npcLookLayer>("app/scenes/layer/fight/npcLookLayer");
}
