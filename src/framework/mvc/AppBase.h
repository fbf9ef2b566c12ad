// The base of the one application object of a run: it makes scenes by name, remembers the current
// scene, relays the platform's background and foreground notices to its listeners and ends the program.
//
// The current scene is the scene last passed to the engine by enterScene. During a fade the engine
// still shows the previous scene, but the current scene is already the new one: whatever the
// connection hands on in the meantime goes to the scene that is coming.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/core/EventSource.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Scene;
}

class AppBase;

// The application object, set by AppBase's constructor; nullptr before it and after it is gone.
extern AppBase* app;

class AppBase {
 public:
  // Names of the two notices, and the names of the events the listeners receive.
  static constexpr const char* APP_ENTER_BACKGROUND_EVENT = "APP_ENTER_BACKGROUND_EVENT";
  static constexpr const char* APP_ENTER_FOREGROUND_EVENT = "APP_ENTER_FOREGROUND_EVENT";

  // The arguments of a scene: one record, handed to the scene's constructor as a whole.
  using SceneArgs = std::any;
  using SceneFactory = std::function<engine::Ref<engine::Scene>(const SceneArgs& args)>;

  AppBase();
  virtual ~AppBase();
  AppBase(const AppBase&) = delete;
  AppBase& operator=(const AppBase&) = delete;

  // Scene classes by name. Registering a name again replaces its factory.
  void registerScene(const std::string& name, SceneFactory factory);
  bool hasScene(const std::string& name) const { return factories.count(name) != 0; }

  // Makes the scene `sceneName` with `args` as its one argument (emptyArgs() when none is given), hands
  // it to the engine to replace the running scene with the transition ("fade" is the one the game
  // uses) lasting `time` seconds, and makes it the current scene. Without a transition the engine
  // shows the new scene from its next frame on. `more` is passed on to the transition: a fade takes
  // an engine::Color3B for its colour (black otherwise). Returns the new scene, or nullptr (with a log
  // line) when the name is unknown, the factory fails or gives nothing; the current scene then stays.
  engine::Scene* enterScene(const std::string& sceneName, SceneArgs args = {},
                            const std::string& transitionType = "", double time = 0, std::any more = {});

  // The current scene, or nullptr before the first scene was entered.
  engine::Scene* getCurrentScene() const { return scene.get(); }

  // Ends the engine's main loop; on the desktop, iOS and the Mac the process ends at once as well.
  virtual void exit();

  // Listeners of the background and foreground notices. A listener stays until it is removed.
  engine::ListenerId addEventListener(const std::string& eventName, engine::EventSource::Listener listener);
  void removeEventListener(engine::ListenerId handle);
  void dispatchEvent(const engine::Event& event);

  // Called when the platform reports that the program goes to the background or comes back.
  void onEnterBackground();
  void onEnterForeground();

  // Ends the process at once (std::exit by default). Tests put a recorder here.
  using Terminator = std::function<void(int code)>;
  void setTerminator(Terminator terminator) { terminate = std::move(terminator); }

 protected:
  // The record a scene receives when enterScene is given no arguments.
  virtual SceneArgs emptyArgs() const { return {}; }

 private:
  std::map<std::string, SceneFactory> factories;
  engine::Ref<engine::Scene> scene;
  engine::EventSource events;
  engine::ListenerId backgroundNotice;
  engine::ListenerId foregroundNotice;
  Terminator terminate;
};
