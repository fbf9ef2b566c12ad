/*
 * Holds the one settings opener that the road's scenes share, and guards their scene changes
 * against a missing shell or an unknown scene name.
 */
#include "app/scenes/sceneCommon.h"

#include <any>

#include "engine/core/Logger.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "framework/mvc/AppBase.h"

namespace {

settingsOpener& opener() {
  // Built on first use, so an opener can be installed at any point of start-up.
  static settingsOpener shared;
  return shared;
}

}  // namespace

void setSettingsOpener(settingsOpener fn) {
  opener() = std::move(fn);
}

void listenBackKey(engine::Scene* scene, bool fullForm) {
  engine::KeyListener keys;
  keys.onKeyReleased = [scene, fullForm](engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    // Looked up at each key release, not when the listener is added: an opener installed or
    // replaced later also serves scenes that already listen.
    if (opener()) {
      opener()(scene, fullForm);
    } else {
      ENGINE_LOG_INFO("Back key: the settings dialog is not part of this build yet");
    }
  };
  engine::Director::instance().getInputDispatcher().addKeyListener(scene, std::move(keys));
}

bool enterRoadScene(const std::string& name, std::any args, double fade) {
  AppBase* shell = app;
  if (!shell) return false;
  if (!shell->hasScene(name)) {
    ENGINE_LOG_WARN("enter %s: that scene is not part of this build yet; staying on this scene",
                    name.c_str());
    return false;
  }
  // A null scene from the shell counts as not entered.
  return shell->enterScene(name, std::move(args), "fade", fade) != nullptr;
}
