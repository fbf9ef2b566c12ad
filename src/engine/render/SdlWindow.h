// The desktop window: an SDL window at the design size (resizable), its renderer, and the event pump
// that turns the user's mouse, keyboard and window actions into the engine's input.
//
// - The left mouse button is a finger (touch id 0): pressed begins a touch, moved while pressed moves
//   it, released ends it. Losing the mouse focus while pressed cancels it.
// - Escape (and a phone's back button) is the Back key, press and release. Held keys do not repeat,
//   except Backspace in a text field.
// - Typed text (composed by the input method) goes on as UTF-8 text input.
// - Minimising or hiding the window sends the application to the background; restoring it brings it
//   back. Closing the window quits.
//
// Drawing: the GPU's renderer paced by the display (vsync) where there is one. A GL driver that draws
// on the processor (a virtual display, a machine without GPU driver) costs a dozen threads and tens of
// megabytes for nothing SDL's own software renderer cannot do, so the window uses that one instead.
//
// Under SDL's offscreen video driver (SDL_VIDEODRIVER=offscreen) the same window exists without a
// screen, which is how tests, tools and benchmarks draw headless through the window's own code path.
#pragma once

#include <memory>
#include <string>

#include "engine/app/Backend.h"
#include "engine/render/SdlRenderer.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class SdlWindow : public Backend {
 public:
  struct Options {
    std::string title = "client";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool resizable = true;
    bool vsync = true;      // present paced by the display
    bool software = false;  // SDL's software renderer (the only one that offscreen drivers have)
    bool hidden = false;
    // Frames equal to the previous one are neither drawn nor shown again (see SdlRenderer).
    bool skipUnchangedFrames = true;
    // The smallest size the user can make the window, in screen points (0: no limit).
    int minWidth = 640;
    int minHeight = 360;
  };

  // nullptr when the video system, the window or the renderer cannot be made; `whyNot` then holds
  // the reason in a few words. A video system without a display (SDL's offscreen or dummy driver)
  // counts as none unless the environment asks for it by name (SDL_VIDEODRIVER) or the window is
  // hidden.
  static std::unique_ptr<SdlWindow> create(const Options& options, std::string* whyNot = nullptr);
  // A hidden window on the software renderer for drawing headless; honours SDL_VIDEODRIVER and
  // falls back to the offscreen driver when no other driver starts.
  static std::unique_ptr<SdlWindow> createHeadless(int width, int height);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void pollEvents(InputSink& sink) override;
  void present() override;
  double frameRate() const override;  // the display's refresh rate, 60 when it gives none
  Size windowSize() const override;  // drawable pixels
  Renderer& renderer() override { return *drawing; }
  SdlRenderer& sdlRenderer() { return *drawing; }
  SDL_Window* handle() const { return window; }

  // One SDL event, as pollEvents hands it on.
  void handleEvent(const SDL_Event& event, InputSink& sink);

  // Typed text: SDL reports it between these two calls. Desktops start with it on; on phones the
  // calls also show and hide the on-screen keyboard.
  static void startTextInput();
  static void stopTextInput();

 private:
  SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer);
  Vec2 toDrawable(int x, int y) const;  // screen points to drawable pixels
  void cancelPress(InputSink& sink);

  SDL_Window* window;
  std::unique_ptr<SdlRenderer> drawing;
  std::uint32_t windowId = 0;
  bool pressed = false;
  bool minimised = false;
};

}  // namespace engine
