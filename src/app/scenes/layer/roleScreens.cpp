#include "app/scenes/layer/roleScreens.h"

#include "app/common/Value.h"
#include "app/common/moduleRegistry.h"
#include "app/common/baseScene.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "app/scenes/sceneCommon.h"

void registerRoleScreens() {
  moduleRegistry& modules = moduleRegistry::getInstance();
  modules.registerModule("app/scenes/layer/createRoleLayer", initScene::screenFactory([](const Value&) {
                           return engine::Ref<engine::Node>(engine::make<createRoleLayer>());
                         }));
  modules.registerModule("app/scenes/layer/selectFamilyLayer",
                         initScene::screenFactory([](const Value& reply) {
                           return engine::Ref<engine::Node>(engine::make<selectFamilyLayer>(reply));
                         }));
  modules.registerModule("app/scenes/layer/upgradeLog", initScene::screenFactory([](const Value& reply) {
                           return engine::Ref<engine::Node>(engine::make<upgradeLog>(reply));
                         }));
  // The full form where the player is on the area server (world entry and main scene), the quick
  // form before that.
  setSettingsOpener(
      [](engine::Scene* scene, bool fullForm) { setLayer::openOn(baseScene::from(scene), !fullForm); });
}
