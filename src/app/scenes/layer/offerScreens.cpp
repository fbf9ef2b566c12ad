#include "app/scenes/layer/offerScreens.h"

#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/activity/activityLayer.h"
#include "app/scenes/layer/lantern/firstLayer.h"
#include "app/scenes/layer/lantern/limitLayer.h"
#include "app/scenes/layer/lantern/registLayer.h"
#include "app/scenes/mainScene.h"

void registerOfferScreens() {
  // The activity screen, opened on the hall by its lantern with the first page; recharge screens it
  // opens go on the main scene.
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/activity/activityLayer", screenFactory([](const Value& tag) {
        return engine::Ref<engine::Node>(engine::make<activityLayer>(mainScene::current(), tag));
      }));
  // The lanterns' offers, opened on the hall: the first recharge and the sign-in ask for their own
  // state, the limited purchase and the seven-day gift are made with the hall's full reply.
  registerScreen<firstLayer>("app/scenes/layer/lantern/firstLayer");
  registerScreen<limitLayer>("app/scenes/layer/lantern/limitLayer");
  registerScreen<sevendayLayer>("app/scenes/layer/lantern/sevendayLayer");
  registerScreen<registLayer>("app/scenes/layer/lantern/registLayer");
}
