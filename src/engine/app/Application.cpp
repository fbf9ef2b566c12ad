/*
 * Drives the director frame by frame and feeds it input from the backend or from injected calls.
 * Polling comes first in a frame, so what a handler changes is already updated and drawn in that
 * same frame. Injected touches go out as window pixels and come back to design space through the
 * handlers that platform touches use. The director is a shared instance that outlives the
 * application, so it is reset on both construction and destruction.
 */
#include "engine/app/Application.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/app/HeadlessBackend.h"
#include "engine/core/ReleasePool.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {

Application::Application(Size headlessWindow)
    : platform(std::make_unique<HeadlessBackend>(headlessWindow)),
      engineClock(std::make_unique<ManualClock>()) {
  start();
}

Application::Application(std::unique_ptr<Backend> backend, std::unique_ptr<Clock> clock)
    : platform(std::move(backend)), engineClock(std::move(clock)) {
  if (!platform) platform = std::make_unique<HeadlessBackend>();
  if (!engineClock) engineClock = std::make_unique<RealClock>();
  start();
}

void Application::start() {
  Director& d = Director::instance();
  d.reset();
  Size window = platform->windowSize();
  d.setWindowSize(static_cast<int>(window.width), static_cast<int>(window.height));
  d.setRenderer(&platform->renderer());
  // Starting from the present reading keeps time that passed before construction out of the first
  // dt.
  lastTime = engineClock->now();
}

Application::~Application() {
  Director& d = Director::instance();
  d.reset();
  // The renderer belongs to platform, which is destroyed right after this body, so the director
  // must let go of the pointer here.
  d.setRenderer(nullptr);
}

Director& Application::director() {
  return Director::instance();
}

NullRenderer* Application::nullRenderer() {
  return dynamic_cast<NullRenderer*>(&platform->renderer());
}

ManualClock* Application::manualClock() {
  return dynamic_cast<ManualClock*>(engineClock.get());
}

bool Application::isQuitting() const {
  return quitting || Director::instance().isEnding();
}

void Application::frame() {
  platform->pollEvents(*this);
  double now = engineClock->now();
  // A clock that reads lower than last time gives a dt of 0, never a negative one.
  double dt = std::max(0.0, now - lastTime);
  lastTime = now;
  Director& d = Director::instance();
  d.update(dt);
  d.drawScene(platform->renderer());
  platform->present();
  ReleasePool::drain();
}

void Application::step(double dt) {
  // The amount reaches the director through the clock: step(0.5) moves it by 0.5 and frame() reads
  // that back as dt. A negative dt leaves the clock alone, and the frame still runs with 0.
  if (ManualClock* manual = manualClock()) manual->advance(dt);
  frame();
}

int Application::run(double framesPerSecond) {
  using Clock = std::chrono::steady_clock;
  // The negated test also catches NaN. The rate falls back from the caller's value to the
  // display's, then to 60, so the division below never sees zero.
  if (!(framesPerSecond > 0)) framesPerSecond = platform->frameRate();
  if (!(framesPerSecond > 0)) framesPerSecond = 60.0;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  auto next = Clock::now();
  while (!isQuitting()) {
    frame();
    // Deadlines advance by whole periods, so sleep errors do not add up. At 50 frames per second
    // the period is 20 ms: an 8 ms frame sleeps about 12 ms, while a 50 ms frame moves the
    // deadline to now and the next starts at once.
    next += period;
    auto now = Clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;  // a slow frame: do not try to catch up with a burst
  }
  return 0;
}

void Application::touchDown(Vec2 p, int id) {
  touchBegan(id, Director::instance().designToWindow(p));
}
void Application::touchMove(Vec2 p, int id) {
  touchMoved(id, Director::instance().designToWindow(p));
}
void Application::touchUp(Vec2 p, int id) {
  touchEnded(id, Director::instance().designToWindow(p));
}
void Application::touchCancel(Vec2 p, int id) {
  touchCancelled(id, Director::instance().designToWindow(p));
}

void Application::touchAt(Vec2 p, int id) {
  touchDown(p, id);
  touchUp(p, id);
}

bool Application::tapNode(Node* node, int id) {
  if (!node) return false;
  // The tap is aimed at a point, so the dispatcher decides who receives it; true only means that
  // node was not null.
  touchAt(node->getWorldBoundingBoxWithChildren().center(), id);
  return true;
}

void Application::typeKey(KeyCode key) {
  pressKey(key);
  releaseKey(key);
}

namespace {
// Every touch from the platform takes this one road: window pixels to design space, the dispatcher,
// then the release pool.
void deliverTouch(void (InputDispatcher::*phase)(int, Vec2, Vec2), int id, Vec2 windowPoint) {
  Director& d = Director::instance();
  (d.getInputDispatcher().*phase)(id, d.windowToDesign(windowPoint), windowPoint);
  ReleasePool::drain();
}
}  // namespace

void Application::touchBegan(int id, Vec2 w) {
  deliverTouch(&InputDispatcher::touchBegan, id, w);
}
void Application::touchMoved(int id, Vec2 w) {
  deliverTouch(&InputDispatcher::touchMoved, id, w);
}
void Application::touchEnded(int id, Vec2 w) {
  deliverTouch(&InputDispatcher::touchEnded, id, w);
}
void Application::touchCancelled(int id, Vec2 w) {
  deliverTouch(&InputDispatcher::touchCancelled, id, w);
}

void Application::keyPressed(KeyCode key) {
  Director::instance().getInputDispatcher().keyPressed(key);
  ReleasePool::drain();
}

void Application::keyReleased(KeyCode key) {
  Director::instance().getInputDispatcher().keyReleased(key);
  ReleasePool::drain();
}

void Application::textInput(const std::string& utf8) {
  if (utf8.empty()) return;
  Director::instance().getEventSource().dispatchEvent(Event{kTextInput, utf8});
  ReleasePool::drain();
}

void Application::enterBackground() {
  if (background) return;  // platforms may report it more than once
  background = true;
  Director& d = Director::instance();
  // Touches are cancelled before the event goes out, so its listeners run with the held fingers
  // already dealt with.
  d.getInputDispatcher().cancelAllTouches();  // a finger held while leaving never comes back up
  d.getEventSource().dispatchEvent(kEnterBackground);
  ReleasePool::drain();
}

void Application::enterForeground() {
  // Without an earlier enterBackground there is nothing to return from, so listeners get the two
  // events strictly in turn.
  if (!background) return;
  background = false;
  Director::instance().getEventSource().dispatchEvent(kEnterForeground);
  ReleasePool::drain();
}

void Application::windowResized(int width, int height) {
  Director::instance().setWindowSize(width, height);
}

}  // namespace engine
