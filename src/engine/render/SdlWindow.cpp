#include "engine/render/SdlWindow.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Logger.h"

namespace engine {

namespace {

KeyCode keyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return KeyCode::Menu;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    default:
      return KeyCode::Unknown;
  }
}

}  // namespace

namespace {

// The environment names a driver (SDL reads the same variables).
bool environmentNames(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// A GL renderer whose driver draws on the processor.
bool drawsOnTheProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  if (!name) return false;
  const std::string text(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (text.find(soft) != std::string::npos) return true;
  return false;
}

// Whether a GL renderer on this display would draw on the processor: 1 yes, 0 no, -1 unknown. Asked
// in a child process, because a GL driver once loaded stays loaded (its threads and its tens of
// megabytes) even after its renderer and window are gone.
int probeGlDrawsOnTheProcessor() {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // What the drivers say on their way is the parent's to say.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO), dup2(quiet, STDOUT_FILENO);
    int code = 2;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
        if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED))
          code = drawsOnTheProcessor(r) ? 1 : 0;
      }
    }
    _exit(code);  // nothing of the parent's is cleaned up here
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status)) return -1;
  const int code = WEXITSTATUS(status);
  return code == 0 || code == 1 ? code : -1;
}

SDL_Window* openWindow(const SdlWindow::Options& options, int w, int h) {
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window && options.resizable && options.minWidth > 0 && options.minHeight > 0)
    SDL_SetWindowMinimumSize(window, options.minWidth, options.minHeight);
  return window;
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
  // A window drawn in software needs a plain framebuffer; asking for an accelerated one would load
  // (and, failing, unload) the GL drivers for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options, std::string* whyNot) {
  auto fail = [whyNot](std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
  };
  // A desktop session names its display in the environment; without one, SDL would only try its
  // drivers one by one (each complaining on the console) and end on one that shows nothing.
  if (!options.hidden && !SDL_WasInit(SDL_INIT_VIDEO) && !environmentNames("SDL_VIDEODRIVER") &&
      !environmentNames("DISPLAY") && !environmentNames("WAYLAND_DISPLAY")) {
    fail("no display could be opened (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return nullptr;
  }
  // An X display alone is taken as it is, without trying the other drivers first.
  const bool onlyX = !options.hidden && !SDL_WasInit(SDL_INIT_VIDEO) && !environmentNames("SDL_VIDEODRIVER") &&
                     !environmentNames("WAYLAND_DISPLAY");
  if (onlyX) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Asked before this process starts its own video system, so the answer costs it nothing.
  int probedSoftwareGl = -1;
  if (!options.software && !SDL_WasInit(SDL_INIT_VIDEO) && !environmentNames("SDL_RENDER_DRIVER"))
    probedSoftwareGl = probeGlDrawsOnTheProcessor();
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (onlyX) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) {
    fail(std::string("no display could be opened (") + SDL_GetError() + ")");
    return nullptr;
  }
  // Without a display SDL may start a driver that shows nothing; a window nobody can see is no window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !options.hidden && !environmentNames("SDL_VIDEODRIVER")) {
    fail("no display could be opened");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  const int w = options.width > 0 ? options.width : 1280;
  const int h = options.height > 0 ? options.height : 720;
  SDL_Window* window = openWindow(options, w, h);
  if (!window) {
    fail("cannot open a " + std::to_string(w) + "x" + std::to_string(h) + " window: " + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_Renderer* renderer = nullptr;
  if (options.software || (probedSoftwareGl == 1 && !environmentNames("SDL_RENDER_DRIVER"))) {
    if (!options.software)
      ENGINE_LOG_INFO("SdlWindow: the GL driver draws on the processor; using the software renderer");
    renderer = softwareRenderer(window);
  } else {
    Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_ACCELERATED;
    if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (renderer && drawsOnTheProcessor(renderer) && !environmentNames("SDL_RENDER_DRIVER")) {
      // The window goes too: one that had a GL context keeps its GL drivers loaded.
      ENGINE_LOG_INFO("SdlWindow: the GL driver draws on the processor; using the software renderer");
      SDL_DestroyRenderer(renderer);
      SDL_DestroyWindow(window);
      renderer = nullptr;
      window = openWindow(options, w, h);
      if (window) renderer = softwareRenderer(window);
    } else if (!renderer) {
      ENGINE_LOG_WARN("SdlWindow: no accelerated renderer (%s); drawing in software", SDL_GetError());
      renderer = softwareRenderer(window);
    }
  }
  if (!renderer) {
    fail(std::string("no renderer: ") + SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  auto made = std::unique_ptr<SdlWindow>(new SdlWindow(window, std::make_unique<SdlRenderer>(renderer)));
  made->drawing->setSkipUnchangedFrames(options.skipUnchangedFrames);
  return made;
}

std::unique_ptr<SdlWindow> SdlWindow::createHeadless(int width, int height) {
  // Without a driver named in the environment, headless drawing needs no display at all.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool pickOffscreen = !SDL_WasInit(SDL_INIT_VIDEO) && (!driver || !*driver);
  if (pickOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Options options;
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.vsync = false;
  options.software = true;
  options.hidden = true;
  options.skipUnchangedFrames = false;
  std::string whyNot;
  auto window = create(options, &whyNot);
  if (!window) ENGINE_LOG_ERROR("SdlWindow: %s", whyNot.c_str());
  if (pickOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return window;
}

SdlWindow::SdlWindow(SDL_Window* w, std::unique_ptr<SdlRenderer> r)
    : window(w), drawing(std::move(r)), windowId(SDL_GetWindowID(w)) {}

SdlWindow::~SdlWindow() {
  drawing.reset();  // the renderer goes before its window
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size SdlWindow::windowSize() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(drawing->handle(), &w, &h) != 0) SDL_GetWindowSize(window, &w, &h);
  return Size(static_cast<float>(w), static_cast<float>(h));
}

Vec2 SdlWindow::toDrawable(int x, int y) const {
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  Size drawable = windowSize();
  pw = static_cast<int>(drawable.width), ph = static_cast<int>(drawable.height);
  float sx = ww > 0 ? static_cast<float>(pw) / ww : 1, sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
  return Vec2(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

void SdlWindow::pollEvents(InputSink& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event, sink);
}

void SdlWindow::handleEvent(const SDL_Event& event, InputSink& sink) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.windowID != windowId || event.button.button != SDL_BUTTON_LEFT || pressed) break;
      pressed = true;
      sink.touchBegan(0, toDrawable(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != windowId || !pressed) break;
      sink.touchMoved(0, toDrawable(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != windowId || event.button.button != SDL_BUTTON_LEFT || !pressed) break;
      pressed = false;
      sink.touchEnded(0, toDrawable(event.button.x, event.button.y));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key = keyFromSdl(event.key.keysym.sym);
      // A held key is one press, except Backspace, which goes on deleting as in any text box.
      if (key == KeyCode::Unknown || (event.key.repeat && key != KeyCode::Backspace)) break;
      if (event.type == SDL_KEYDOWN)
        sink.keyPressed(key);
      else
        sink.keyReleased(key);
      break;
    }
    case SDL_TEXTINPUT:
      if (event.text.windowID != windowId) break;
      sink.textInput(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != windowId) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          cancelPress(sink);
          if (!minimised) {
            minimised = true;
            sink.enterBackground();
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (minimised) {
            minimised = false;
            sink.enterForeground();
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          drawing->invalidateFrame();  // what the window showed may be gone
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          drawing->invalidateFrame();
          Size s = windowSize();
          sink.windowResized(static_cast<int>(s.width), static_cast<int>(s.height));
          break;
        }
        case SDL_WINDOWEVENT_FOCUS_LOST:
          cancelPress(sink);  // the button may come up where this window never hears it
          break;
        case SDL_WINDOWEVENT_CLOSE:
          sink.quitRequested();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (!minimised) {
        minimised = true;
        sink.enterBackground();
      }
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (minimised) {
        minimised = false;
        sink.enterForeground();
      }
      break;
    case SDL_QUIT:
      sink.quitRequested();
      break;
    default:
      break;
  }
}

void SdlWindow::cancelPress(InputSink& sink) {
  if (!pressed) return;
  pressed = false;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  sink.touchCancelled(0, toDrawable(x, y));
}

void SdlWindow::present() {
  // An unchanged frame was not drawn; the window still shows the last one.
  if (drawing->lastFrameSkipped()) return;
  SDL_RenderPresent(drawing->handle());
}

double SdlWindow::frameRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20 &&
      mode.refresh_rate <= 500)
    return mode.refresh_rate;
  return 60.0;
}

void SdlWindow::startTextInput() {
  SDL_StartTextInput();
}
void SdlWindow::stopTextInput() {
  SDL_StopTextInput();
}

}  // namespace engine
