#include "app/scenes/layer/itemScreens.h"

#include "app/common/moduleRegistry.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/mainScene.h"

void registerItemScreens() {
  // The equipment page is a page of the main scene's bottom menu (tab TAG_EQUIP).
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/equipLayer", mainScene::pageFactory([](mainScene* main) {
        return engine::Ref<engine::Node>(engine::make<equipLayer>(main));
      }));
}
