#include "app/scenes/layer/itemScreens.h"

#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/equipLayer.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/factory/composeLayer.h"
#include "app/scenes/layer/factory/factoryLayer.h"
#include "app/scenes/layer/factory/refineLayer.h"
#include "app/scenes/layer/factory/refreshLayer.h"
#include "app/scenes/layer/factory/strongLayer.h"
#include "app/scenes/layer/packageLayer.h"
#include "app/scenes/mainScene.h"

void registerItemScreens() {
  // The equipment page is a page of the main scene's bottom menu (tab TAG_EQUIP).
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/equipLayer", mainScene::pageFactory([](mainScene* main) {
        return engine::Ref<engine::Node>(engine::make<equipLayer>(main));
      }));
  // The bag page, a page of the bottom menu (tab TAG_PACKAGE).
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/packageLayer", mainScene::pageFactory([](mainScene* main) {
        return engine::Ref<engine::Node>(engine::make<packageLayer>(main));
      }));
  // The template item popup, opened by the main scene with CMD_ITEM_DETAIL_EXT, and another player's
  // item, opened with {flag=, idx=, part=}.
  registerScreen<equipDetail>("app/scenes/layer/equipDetail");
  registerScreen<equipPlayer>("app/scenes/layer/equipPlayer");
  // The workshop hub (the hall's workshop building) and its enhancement page, made with {flag, record}
  // from the own-item popup or an empty table from the hub.
  registerScreen<factoryLayer>("app/scenes/layer/factory/factoryLayer");
  registerScreen<strongLayer>("app/scenes/layer/factory/strongLayer");
  // The stone combining and the drug making, opened by the hub with an empty table.
  registerScreen<composeLayer>("app/scenes/layer/factory/composeLayer");
  registerScreen<refineLayer>("app/scenes/layer/factory/refineLayer");
  // The attribute re-roll page, made the same way from the popup's re-roll button or the hub.
  registerScreen<refreshLayer>("app/scenes/layer/factory/refreshLayer");
}
