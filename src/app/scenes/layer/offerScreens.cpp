#include "app/scenes/layer/offerScreens.h"

#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/activity/activityLayer.h"
#include "app/scenes/mainScene.h"

void registerOfferScreens() {
  // The activity screen, opened on the hall by its lantern with the first page; recharge screens it
  // opens go on the main scene.
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/activity/activityLayer", screenFactory([](const Value& tag) {
        return engine::Ref<engine::Node>(engine::make<activityLayer>(mainScene::current(), tag));
      }));
}
