#include "app/scenes/sceneCommon.h"

#include <any>

#include "app/MyApp.h"
#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "engine/core/Logger.h"
#include "engine/input/InputDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

settingsOpener& opener() {
  static settingsOpener shared;
  return shared;
}

}  // namespace

engine::Ref<engine::Node> addCentredLayout(engine::Node* parent, const std::string& path, int z) {
  engine::Ref<engine::Node> layout = engine::LayoutLoader::createNode(path);
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  layout->setPosition(visible.width / 2, visible.height / 2);
  parent->addChild(layout.get(), z);
  return layout;
}

void setSettingsOpener(settingsOpener fn) {
  opener() = std::move(fn);
}

void listenBackKey(engine::Scene* scene, bool fullForm) {
  engine::KeyListener keys;
  keys.onKeyReleased = [scene, fullForm](engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    if (opener()) {
      opener()(scene, fullForm);
    } else {
      ENGINE_LOG_INFO("Back key: the settings dialog is not part of this build yet");
    }
  };
  engine::Director::instance().getInputDispatcher().addKeyListener(scene, std::move(keys));
}

bool enterRoadScene(const std::string& name, std::any args, double fade) {
  MyApp* shell = MyApp::instance();
  if (!shell) return false;
  if (!shell->hasScene(name)) {
    ENGINE_LOG_WARN("enter %s: that scene is not part of this build yet; staying on this scene",
                    name.c_str());
    return false;
  }
  return shell->enterScene(name, std::move(args), "fade", fade) != nullptr;
}

bool sendSessionLogin(const Value& areaReply) {
  if (!areaReply.has("SessionID")) return false;
  std::optional<std::string> body = Body().bare("SessionID", areaReply["SessionID"]).str();
  if (!body) return false;
  net::getInstance().sendPacket(CMD_LOGIN, *body);
  return true;
}
