#include "app/scenes/layer/socialScreens.h"

#include "app/common/constants.h"
#include "app/common/moduleRegistry.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/chatLayer.h"
#include "app/scenes/layer/playerDetail.h"
#include "app/scenes/layer/socialLayer.h"
#include "app/scenes/mainScene.h"
#include "engine/core/Logger.h"
#include "engine/ui/Button.h"

void registerSocialScreens() {
  // The chat tab opens the page on the world pane.
  moduleRegistry::getInstance().registerModule(
      "app/scenes/layer/chatLayer", mainScene::pageFactory([](mainScene*) {
        return engine::Ref<engine::Node>(engine::make<chatLayer>(chatLayer::SHOW_WORLD));
      }));
  // The player card, made with {idx=<id>}; the chat page it is added to becomes its parent.
  registerScreen<playerDetail>("app/scenes/layer/playerDetail");
  // The hall's relations lantern: mail and friends, made afresh on each opening.
  registerScreen<socialLayer>("app/scenes/layer/socialLayer");
}

bool openChatWith(long long idx) {
  mainScene* main = mainScene::current();
  if (!main) {
    ENGINE_LOG_WARN("openChatWith: the main scene is not the current scene");
    return false;
  }
  auto page = engine::make<chatLayer>(chatLayer::SHOW_PRIVATE, idx);
  main->showPage(TAG_CHAT, page.get(), main->getChatButton());
  return true;
}
