/*
 * Builds scenes through factories registered by name and passes them to the director, keeping a
 * reference to the latest as the current scene. Background and foreground notices arrive from the
 * director's event source and are sent out again, under this class's own event names, on a
 * separate source held here.
 */
#include "framework/mvc/AppBase.h"

#include <cstdlib>
#include <exception>

#include "engine/app/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

AppBase* app = nullptr;

// Both listeners capture this, so the destructor has to remove them before the object goes.
AppBase::AppBase() : terminate([](int code) { std::exit(code); }) {
  engine::EventSource& notices = engine::Director::instance().getEventSource();
  backgroundNotice = notices.addEventListener(engine::Application::kEnterBackground,
                                              [this](const engine::Event&) { onEnterBackground(); });
  foregroundNotice = notices.addEventListener(engine::Application::kEnterForeground,
                                              [this](const engine::Event&) { onEnterForeground(); });
  app = this;
}

AppBase::~AppBase() {
  engine::EventSource& notices = engine::Director::instance().getEventSource();
  notices.removeEventListener(backgroundNotice);
  notices.removeEventListener(foregroundNotice);
  // Cleared only while it still points here, so destroying an older object leaves a newer one
  // registered.
  if (app == this) app = nullptr;
}

void AppBase::registerScene(const std::string& name, SceneFactory factory) {
  // An empty factory removes the name, so enterScene never finds one it cannot call.
  if (!factory) {
    factories.erase(name);
    return;
  }
  factories[name] = std::move(factory);
}

engine::Scene* AppBase::enterScene(const std::string& sceneName, SceneArgs args,
                                   const std::string& transitionType, double time, std::any more) {
  auto it = factories.find(sceneName);
  if (it == factories.end()) {
    ENGINE_LOG_ERROR("enterScene: no scene is registered as \"%s\"", sceneName.c_str());
    return nullptr;
  }
  if (!args.has_value()) args = emptyArgs();
  // Copy the factory: a factory may register scenes itself.
  SceneFactory factory = it->second;
  engine::Ref<engine::Scene> next = factory(args);
  if (!next) {
    ENGINE_LOG_ERROR("enterScene: the scene \"%s\" could not be made", sceneName.c_str());
    return nullptr;
  }
  engine::Director& director = engine::Director::instance();
  // A fade with time 0 or less falls to the plain replacement, without the warning below.
  if (transitionType == "fade" && time > 0) {
    engine::Color3B color{0, 0, 0};
    // The pointer form of any_cast gives null for an empty value or another type, which leaves the
    // fade black instead of throwing.
    if (const auto* given = std::any_cast<engine::Color3B>(&more)) color = *given;
    director.replaceScene(next.get(), time, color);
  } else {
    if (!transitionType.empty() && transitionType != "fade") {
      ENGINE_LOG_WARN("enterScene: unknown transition \"%s\"; the scene is shown without one",
                      transitionType.c_str());
    }
    director.replaceScene(next.get());
  }
  // Set last: while the factory and replaceScene run, getCurrentScene still gives the previous
  // scene. The returned pointer is not owning; this member keeps the scene alive until another
  // replaces it.
  scene = next;
  return scene.get();
}

// The engine is told to stop before terminate runs, because std::exit does not return.
void AppBase::exit() {
  engine::Director::instance().end();
  engine::Device::shared().requestExit();
  const std::string& platform = engine::Device::shared().platformName();
  // Android ends with its main loop; elsewhere the process goes at once.
  if (platform != "android" && terminate) terminate(0);
}

engine::ListenerId AppBase::addEventListener(const std::string& eventName,
                                             engine::EventSource::Listener listener) {
  return events.addEventListener(eventName, std::move(listener));
}

void AppBase::removeEventListener(engine::ListenerId handle) {
  events.removeEventListener(handle);
}

void AppBase::dispatchEvent(const engine::Event& event) {
  events.dispatchEvent(event);
}

// Listeners get an event without data, whatever the director's notice carried.
void AppBase::onEnterBackground() {
  dispatchEvent(engine::Event{APP_ENTER_BACKGROUND_EVENT, {}});
}

void AppBase::onEnterForeground() {
  dispatchEvent(engine::Event{APP_ENTER_FOREGROUND_EVENT, {}});
}
