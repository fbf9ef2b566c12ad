// The director runs the show: it holds the running scene and the scene being entered, the scheduler,
// the action manager, the input dispatcher and the engine's event source, and maps the design
// resolution onto the window. There is one per process (instance()); reset() gives a fresh engine.
//
// Scene changes:
// - Without a transition the new scene replaces the running one at the start of the next frame: the
//   old scene exits and is destroyed after that frame's event, the new one enters and is drawn.
// - With a fade of d seconds the new scene enters at the start of the next frame and both scenes run
//   (timers, actions) while the fade lasts; the first half draws the old scene under a rising
//   overlay of the fade colour, the second half the new scene under a falling one. When the fade
//   ends the old scene exits and is destroyed and the new one becomes the running scene. During the
//   fade touches reach no node of either scene (listeners without a node still hear them).
// - getRunningScene() is the scene the engine runs as its main scene: the old one until the fade ends.
//   getEnteringScene() is the scene waiting for the next frame or fading in, if any.
// - A scene change asked for while a fade runs first completes that fade at once.
#pragma once

#include <cstdint>

#include "engine/core/EventSource.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ActionManager.h"

namespace engine {

class Node;
class Scene;
class InputDispatcher;

enum class ResolutionPolicy {
  FixedWidth,   // the design width fills the window's width; the visible height follows the window
  FixedHeight,  // the design height fills the window's height; the visible width follows the window
  ShowAll,      // the whole design area, as large as the window allows, centred; the rest stays empty
};

class Director {
 public:
  static Director& instance();

  // Drops every scene, timer, action, input listener and event listener, restores the default design
  // resolution (1280 by 720, fixed width) and window size, and drains the release pool.
  void reset();

  Scheduler& getScheduler() { return scheduler; }
  ActionManager& getActionManager() { return actions; }
  InputDispatcher& getInputDispatcher() { return *input; }
  // Engine notices (background, foreground) go out here; see Application.h for the names.
  EventSource& getEventSource() { return events; }

  // Scenes.
  void runWithScene(Scene* scene) { replaceScene(scene); }
  void replaceScene(Scene* scene);
  void replaceScene(Scene* scene, double fadeSeconds, Color3B fadeColor = Color3B{0, 0, 0});
  Scene* getRunningScene() const { return running.get(); }
  Scene* getEnteringScene() const;
  bool isInTransition() const { return incoming.get() != nullptr; }
  // The opacity (0 to 255) of the fade overlay this frame; 0 without a fade.
  std::uint8_t transitionOverlayOpacity() const;

  // One frame: applies a pending scene change, runs the timers and the actions, advances the fade.
  void update(double dt);
  // Draws the frame through the renderer (beginFrame to endFrame).
  void drawScene(Renderer& renderer);
  std::uint64_t getFrameCount() const { return frames; }

  // Resolution.
  void setDesignResolutionSize(Size design, ResolutionPolicy policy);
  Size getDesignResolutionSize() const { return design; }
  ResolutionPolicy getResolutionPolicy() const { return policy; }
  void setWindowSize(int width, int height);
  // The design area the window shows, in design units; new scenes and layers take this size.
  Size getWinSize() const { return viewport.visibleSize; }
  Size getVisibleSize() const { return viewport.visibleSize; }
  Vec2 getVisibleOrigin() const { return {0, 0}; }
  const Viewport& getViewport() const { return viewport; }
  Vec2 windowToDesign(Vec2 windowPoint) const { return viewport.windowToDesign(windowPoint); }
  Vec2 designToWindow(Vec2 designPoint) const { return viewport.designToWindow(designPoint); }

  // The renderer of the running application (nullptr without one), for code that must make textures
  // outside drawing: images, text, render targets. Set by the application; not owned.
  Renderer* getRenderer() const { return renderer; }
  void setRenderer(Renderer* r) { renderer = r; }

  // Asks the main loop to end after the current frame.
  void end() { ending = true; }
  bool isEnding() const { return ending; }

  // Called by a node's destructor: forgets its timers, actions and input listeners.
  void forgetNode(Node* node);

 private:
  Director();
  void applyPendingScene();
  void finishTransition();
  void retire(Ref<Scene> scene);
  void updateViewport();

  Scheduler scheduler;
  ActionManager actions;
  InputDispatcher* input;  // owned; a pointer keeps the input headers out of this one
  EventSource events;

  Ref<Scene> running;
  Ref<Scene> pending;
  double pendingFade = 0;
  Color3B pendingColor;
  Ref<Scene> incoming;  // fading in
  double fadeDuration = 0;
  double fadeElapsed = 0;
  Color3B fadeColor;

  Size design{1280, 720};
  ResolutionPolicy policy = ResolutionPolicy::FixedWidth;
  int windowWidth = 1280;
  int windowHeight = 720;
  Viewport viewport;
  bool ending = false;
  std::uint64_t frames = 0;
  Renderer* renderer = nullptr;
};

}  // namespace engine
