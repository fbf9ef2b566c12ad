/*
 * Runs each frame in two halves: update applies a scene change, fires timers, steps actions and
 * advances the fade; drawScene then draws one scene and the overlay. A requested scene waits in
 * pending and becomes running at the next update, passing through incoming if it fades in over a
 * running scene. Scenes that leave go through retire, which leaves their destruction to the
 * release pool. The viewport is derived from window size, design size and policy, and is
 * recomputed when one of them is set.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/ReleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::instance() {
  // Never destroyed: nodes released during exit still reach it from their destructors.
  static Director* director = new Director();
  return *director;
}

Director::Director() : input(new InputDispatcher()) {
  // Whatever a timer dropped is released right after its firing, before the next one runs.
  scheduler.setAfterFiring([] { ReleasePool::drain(); });
  updateViewport();
}

void Director::reset() {
  // The members are emptied before any scene exits, so exit hooks find no running, pending or
  // incoming scene.
  Ref<Scene> old[] = {std::move(running), std::move(pending), std::move(incoming)};
  for (auto& scene : old) retire(std::move(scene));
  fadeDuration = fadeElapsed = 0;
  scheduler.unscheduleAll();
  actions.removeAll();
  input->clear();
  events.removeAllEventListeners();
  ReleasePool::drain();
  design = Size(1280, 720);
  policy = ResolutionPolicy::FixedWidth;
  windowWidth = 1280;
  windowHeight = 720;
  updateViewport();
  ending = false;
  frames = 0;
}

void Director::retire(Ref<Scene> scene) {
  if (!scene) return;
  Node* node = scene.get();
  // A scene that was only pending has not entered, so it gets the cleanup without an exit.
  if (node->isRunning()) node->exitTree();
  node->cleanupTree();
  // This reference is the pool's own; it holds the scene until the next drain after the local Ref
  // has gone.
  node->retain();
  ReleasePool::add(node);
}

void Director::replaceScene(Scene* scene) {
  replaceScene(scene, 0.0);
}

void Director::replaceScene(Scene* scene, double fadeSeconds, Color3B color) {
  if (!scene) {
    ENGINE_LOG_ERROR("Director: refused to replace the scene by nothing");
    return;
  }
  if (scene == running.get() || scene == incoming.get()) {
    ENGINE_LOG_ERROR("Director: refused to replace a scene by itself");
    return;
  }
  if (scene->getParent()) {
    ENGINE_LOG_ERROR("Director: refused a scene that is a child of another node");
    return;
  }
  // Frees incoming for a later scene: if A is fading to B and C is asked for, A is retired, B
  // becomes running and C waits.
  if (incoming) finishTransition();
  // Asking again for the scene already pending only changes its fade and colour.
  if (pending && pending.get() != scene) retire(std::move(pending));  // asked for twice before a frame
  pending = scene;
  // Negative, NaN and infinite times become 0, a change without a fade.
  pendingFade = std::isfinite(fadeSeconds) && fadeSeconds > 0 ? fadeSeconds : 0.0;
  pendingColor = color;
}

Scene* Director::getEnteringScene() const {
  return pending ? pending.get() : incoming.get();
}

void Director::applyPendingScene() {
  if (!pending) return;
  // pending is emptied before the scene enters, so an onEnter hook can ask for yet another scene
  // without that request being lost.
  Ref<Scene> next = std::move(pending);
  // With no running scene there is nothing to fade from, so the first scene is shown at once
  // whatever fade was asked for.
  if (pendingFade > 0 && running) {
    incoming = next;
    fadeDuration = pendingFade;
    fadeElapsed = 0;
    fadeColor = pendingColor;
    incoming->enterTree();
    return;
  }
  retire(std::move(running));
  running = next;
  running->enterTree();
}

void Director::finishTransition() {
  if (!incoming) return;
  retire(std::move(running));
  running = std::move(incoming);
  fadeDuration = fadeElapsed = 0;
}

std::uint8_t Director::transitionOverlayOpacity() const {
  if (!incoming || fadeDuration <= 0) return 0;
  double p = std::clamp(fadeElapsed / fadeDuration, 0.0, 1.0);
  // Rises to 1 at the midpoint and falls back. In a 2 second fade the result is 128 at 0.5 s, 255
  // at 1 s and 128 again at 1.5 s.
  double level = p < 0.5 ? p * 2 : (1 - p) * 2;
  return static_cast<std::uint8_t>(std::lround(level * 255));
}

void Director::update(double dt) {
  // The negated test also catches NaN; such a frame still runs, with no time passing.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  applyPendingScene();
  ReleasePool::drain();
  scheduler.update(dt);
  actions.update(dt);
  ReleasePool::drain();
  if (incoming) {
    // The frame in which the scene enters already counts: a 1 second fade at 0.25 s per frame ends
    // in its fourth update.
    fadeElapsed += dt;
    if (fadeElapsed >= fadeDuration) finishTransition();
    ReleasePool::drain();
  }
}

void Director::drawScene(Renderer& renderer) {
  renderer.beginFrame(viewport, Color4B{0, 0, 0, 255});
  DrawContext root;
  Ref<Scene> shown = running;
  // The scenes are swapped at half time, when the overlay is opaque and hides the jump.
  if (incoming && fadeElapsed * 2 >= fadeDuration) shown = incoming;
  if (shown) shown->visit(renderer, root);
  std::uint8_t overlay = transitionOverlayOpacity();
  if (incoming && overlay > 0) {
    Quad quad;
    quad.size = viewport.visibleSize;
    quad.color = Color4B{fadeColor.r, fadeColor.g, fadeColor.b, overlay};
    renderer.drawQuad(quad);
  }
  renderer.endFrame();
  ++frames;
}

void Director::setDesignResolutionSize(Size size, ResolutionPolicy p) {
  // Written as a negation so that NaN is refused too; updateViewport divides by these sizes.
  if (!(size.width > 0 && size.height > 0)) {
    ENGINE_LOG_ERROR("Director: refused design resolution %gx%g", size.width, size.height);
    return;
  }
  design = size;
  policy = p;
  updateViewport();
}

void Director::setWindowSize(int width, int height) {
  if (width <= 0 || height <= 0) return;  // a minimised window reports nothing useful
  windowWidth = width;
  windowHeight = height;
  updateViewport();
}

void Director::updateViewport() {
  viewport.windowWidth = windowWidth;
  viewport.windowHeight = windowHeight;
  viewport.offset = Vec2(0, 0);
  // A 1280x720 design in a 1920x1440 window gets scale 1.5 and a visible size of 1280x960.
  if (policy == ResolutionPolicy::FixedWidth) {
    viewport.scale = static_cast<float>(windowWidth) / design.width;
    viewport.visibleSize = Size(design.width, static_cast<float>(windowHeight) / viewport.scale);
  } else if (policy == ResolutionPolicy::FixedHeight) {
    viewport.scale = static_cast<float>(windowHeight) / design.height;
    viewport.visibleSize = Size(static_cast<float>(windowWidth) / viewport.scale, design.height);
  } else {
    // The smaller scale lets both sides fit: 1280x720 in 1920x1200 gives 1.5, an area 1080 pixels
    // high and a vertical offset of 60.
    viewport.scale = std::min(static_cast<float>(windowWidth) / design.width,
                              static_cast<float>(windowHeight) / design.height);
    viewport.visibleSize = design;
    // Whole pixels for the bands, so the design area's edges fall on pixel edges.
    viewport.offset = Vec2(std::floor((static_cast<float>(windowWidth) - design.width * viewport.scale) / 2),
                           std::floor((static_cast<float>(windowHeight) - design.height * viewport.scale) / 2));
  }
}

void Director::forgetNode(Node* node) {
  scheduler.unscheduleAllFor(node);
  actions.removeAllActionsFromTarget(node);
  input->removeAllFor(node);
}

}  // namespace engine
