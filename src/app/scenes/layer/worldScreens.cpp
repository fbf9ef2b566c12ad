#include "app/scenes/layer/worldScreens.h"

#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/changeMapLayer.h"
#include "app/scenes/layer/climb/climbLayer.h"
#include "app/scenes/layer/family/familyLayer.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/layer/fight/mapViewLayer.h"
#include "app/scenes/layer/fight/npcListLayer.h"
#include "app/scenes/layer/fight/npcLookLayer.h"
#include "app/scenes/layer/fight/peopleLayer.h"
#include "app/scenes/layer/foundLayer.h"
#include "app/scenes/layer/pk/pkLayer.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/layer/popups/beatBossLayer.h"
#include "app/scenes/layer/popups/detailLayer.h"
#include "app/scenes/layer/popups/openNewLayer.h"
#include "app/scenes/layer/popups/successTip.h"
#include "app/scenes/layer/popups/upgradeLayer.h"
#include "app/scenes/layer/profitLayer.h"
#include "app/scenes/layer/rechargeLayer.h"
#include "app/scenes/layer/shop/marketLayer.h"
#include "app/scenes/layer/skillLayer.h"
#include "app/scenes/layer/taskLayer.h"
#include "app/scenes/layer/vipLayer.h"
#include "app/scenes/layer/worldLayer.h"
#include "app/scenes/mainScene.h"

void registerWorldScreens() {
  moduleRegistry& modules = moduleRegistry::getInstance();
  // The hall keeps the main scene (weakly) to pass it on to what it opens.
  modules.registerModule("app/scenes/layer/hallLayer", mainScene::pageFactory([](mainScene* main) {
                           return engine::Ref<engine::Node>(engine::make<hallScene>(main));
                         }));
  // The fight view keeps nothing of the main scene: everything it needs is in the player data.
  modules.registerModule("app/scenes/layer/fight/fightLayer", mainScene::pageFactory([](mainScene*) {
                           return engine::Ref<engine::Node>(engine::make<fightLayer>());
                         }));
  // The popups the main scene raises on messages, made with the message's record.
  registerScreen<beatBossLayer>("app/scenes/layer/popups/beatBossLayer");
  registerScreen<detailLayer>("app/scenes/layer/popups/detailLayer");
  registerScreen<openNewLayer>("app/scenes/layer/popups/openNewLayer");
  registerScreen<successTip>("app/scenes/layer/popups/successTip");
  registerScreen<upgradeLayer>("app/scenes/layer/popups/upgradeLayer");
  // The checkpoint chooser (opened by the fight view with the list) and the profit report, which the
  // main scene, the chooser and the fight view open with its mode.
  registerScreen<changeMapLayer>("app/scenes/layer/changeMapLayer");
  modules.registerModule("app/scenes/layer/profitLayer",
                         mainScene::profitFactory([](int mode, const Value& record) {
                           return engine::Ref<engine::Node>(engine::make<profitLayer>(mode, record));
                         }));
  // The combatant cards of the fight view's pages.
  modules.registerModule("app/scenes/layer/fight/peopleLayer",
                         cardFactory([](const combatant& who, fightLayer* view) {
                           return engine::Ref<engine::Node>(engine::make<peopleLayer>(who, view));
                         }));
  // The skills page (tab 73) goes back to the hall or the fight view through the main scene.
  modules.registerModule("app/scenes/layer/skillLayer", mainScene::pageFactory([](mainScene* main) {
                           return engine::Ref<engine::Node>(engine::make<skillLayer>(main));
                         }));
  // The quests page (tab 164) goes back to the hall or the fight view through the main scene.
  modules.registerModule("app/scenes/layer/taskLayer", mainScene::pageFactory([](mainScene* main) {
                           return engine::Ref<engine::Node>(engine::make<taskLayer>(main));
                         }));
  // The panels of exploration, opened by the fight view.
  registerScreen<mapViewLayer>("app/scenes/layer/fight/mapViewLayer");
  registerScreen<npcListLayer>("app/scenes/layer/fight/npcListLayer");
  registerScreen<npcLookLayer>("app/scenes/layer/fight/npcLookLayer");
  // The shop, opened on the hall by its shop building.
  registerScreen<shopLayer>("app/scenes/layer/shop/marketLayer");
  // The trial hall, opened on the hall by its trials building.
  registerScreen<climbLayer>("app/scenes/layer/climb/climbLayer");
  // The arena, opened on the hall by its arena building; its challenges turn the main scene's page.
  modules.registerModule("app/scenes/layer/pk/pkLayer", screenFactory([](const Value&) {
                           return engine::Ref<engine::Node>(engine::make<pkLayer>(mainScene::current()));
                         }));
  // The sect screen, opened on the hall by its sect building.
  registerScreen<familyLayer>("app/scenes/layer/family/familyLayer");
  // The world map, opened by the hall and the quest list with true and by the fight view without it.
  registerScreen<foundLayer>("app/scenes/layer/foundLayer");
  // The world boss, opened by the hall on a join reply of "standby" or "start".
  registerScreen<worldLayer>("app/scenes/layer/worldLayer");
  // The recharge screen, opened by name from the hall, the main scene and the offer screens.
  registerScreen<rechargeLayer>("app/scenes/layer/rechargeLayer");
  // The VIP book, opened by the hall with the VIP record; its recharge screen goes on the main scene.
  modules.registerModule("app/scenes/layer/vipLayer", screenFactory([](const Value& record) {
                           return engine::Ref<engine::Node>(engine::make<vipLayer>(mainScene::current(), record));
                         }));
}
