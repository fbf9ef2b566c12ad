#include "app/scenes/layer/roleScreens.h"

#include "app/common/baseScene.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "app/scenes/sceneCommon.h"

void registerRoleScreens() {
  registerScreen<createRoleLayer>("app/scenes/layer/createRoleLayer");
  registerScreen<selectFamilyLayer>("app/scenes/layer/selectFamilyLayer");
  registerScreen<upgradeLog>("app/scenes/layer/upgradeLog");
  // The full form where the player is on the area server (world entry and main scene), the quick
  // form before that.
  setSettingsOpener(
      [](engine::Scene* scene, bool fullForm) { setLayer::openOn(baseScene::from(scene), !fullForm); });
}
