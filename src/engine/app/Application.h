// The main loop. One frame: deliver the waiting input events, read the engine clock, run the director
// (scene change, timers, actions, fade), draw, show. The release pool is drained after every input
// event, after every timer firing, after the actions and after the frame, so nodes dropped by a
// handler are destroyed right after that handler and never inside it.
//
// Headless mode (for tests and tools): no window, a renderer that draws nothing, a manual clock;
// step(dt) moves the clock and runs one frame. The injection calls (touchAt, tapNode, pressKey...) take
// design coordinates, turn them into window pixels and enter through the same InputSink the platform
// backend uses, so they meet exactly what real input meets.
//
// One application exists at a time; constructing it resets the director.
#pragma once

#include <memory>

#include "engine/app/Backend.h"
#include "engine/core/Clock.h"
#include "engine/input/InputSink.h"
#include "engine/render/NullRenderer.h"

namespace engine {

class Director;
class Node;

class Application : public InputSink {
 public:
  // Event names on the director's event source.
  static constexpr const char* kEnterBackground = "engine_enter_background";
  static constexpr const char* kEnterForeground = "engine_enter_foreground";
  // Typed text; the event's data is the text as a std::string (UTF-8). Text fields with the focus
  // listen to it.
  static constexpr const char* kTextInput = "engine_text_input";

  // Headless: HeadlessBackend of the given window size, manual clock starting at 0.
  explicit Application(Size headlessWindow = Size(1280, 720));
  // With a platform backend and a clock (a RealClock for the real program).
  Application(std::unique_ptr<Backend> backend, std::unique_ptr<Clock> clock);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Director& director();
  Backend& backend() { return *platform; }
  Renderer& renderer() { return platform->renderer(); }
  Clock& clock() { return *engineClock; }
  // The headless renderer and clock; nullptr when the application runs on a real backend and clock.
  NullRenderer* nullRenderer();
  ManualClock* manualClock();

  // One frame, with the time since the previous frame read from the clock.
  void frame();
  // Headless: advance the manual clock by dt and run one frame. On a real clock it just runs a frame.
  void step(double dt);
  // Runs frames until the director is asked to end or the window is closed; paces frames to about
  // `framesPerSecond` (0: the display's rate), sleeping between frames. Returns 0.
  int run(double framesPerSecond = 0);
  void quit() { quitting = true; }
  bool isQuitting() const;

  // Injection, in design coordinates.
  void touchDown(Vec2 point, int id = 0);
  void touchMove(Vec2 point, int id = 0);
  void touchUp(Vec2 point, int id = 0);
  void touchCancel(Vec2 point, int id = 0);
  void touchAt(Vec2 point, int id = 0);  // down and up at one point
  // Touches the centre of the node's world bounding box (children included). False for a null node.
  bool tapNode(Node* node, int id = 0);
  void pressKey(KeyCode key) { keyPressed(key); }
  void releaseKey(KeyCode key) { keyReleased(key); }
  void typeKey(KeyCode key);  // press and release
  void typeText(const std::string& utf8) { textInput(utf8); }

  // InputSink: the platform side.
  void touchBegan(int id, Vec2 windowPoint) override;
  void touchMoved(int id, Vec2 windowPoint) override;
  void touchEnded(int id, Vec2 windowPoint) override;
  void touchCancelled(int id, Vec2 windowPoint) override;
  void keyPressed(KeyCode key) override;
  void keyReleased(KeyCode key) override;
  void textInput(const std::string& utf8) override;
  void enterBackground() override;
  void enterForeground() override;
  void windowResized(int width, int height) override;
  void quitRequested() override { quitting = true; }

  bool isInBackground() const { return background; }

 private:
  void start();

  std::unique_ptr<Backend> platform;
  std::unique_ptr<Clock> engineClock;
  double lastTime = 0;
  bool quitting = false;
  bool background = false;
};

}  // namespace engine
