#include "app/scenes/layer/factory/factoryLayer.h"

#include <string>

#include "app/common/constants.h"
#include "app/common/guideManager.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/scene/Node.h"

factoryLayer::factoryLayer() : myLayer(NAME) {
  layout = addCentredLayout(this, LAYOUT);
  // The crafts take a plain touch: no tint, no click, no tutorial event of their own.
  onTapped(engine::findByTag(layout, TAG_STRONG), [this] { openCraft(STRONG_PAGE); });
  onTapped(engine::findByTag(layout, TAG_REFRESH), [this] {
    // The tutorial's step on the hub ends with this button, which sends its touch itself, before the
    // page it opens announces itself.
    guideManager::getInstance().dispatchMessage(guideEvent::touch(TAG_REFRESH));
    openCraft(REFRESH_PAGE);
  });
  onTapped(engine::findByTag(layout, TAG_COMPOSE), [this] { openCraft(COMPOSE_PAGE); });
  onTapped(engine::findByTag(layout, TAG_REFINE), [this] {
    if (playerData::getInstance().propData["level"].asInt(0) >= OPEN_FOUND) {
      openCraft(REFINE_PAGE);
    } else {
      showTip(std::to_string(OPEN_FOUND) + REFINE_LOCKED_TIP);
    }
  });
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  if (engine::Node* help = engine::findByTag(layout, TAG_HELP)) help->setVisible(false);
}

void factoryLayer::openCraft(const char* module) {
  // openScreen logs a craft whose screen is not part of the build.
  openScreen(module, this, Value::table());
}
