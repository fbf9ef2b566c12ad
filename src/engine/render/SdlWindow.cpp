#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>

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

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ENGINE_LOG_ERROR("SdlWindow: no video: %s", SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  const int w = options.width > 0 ? options.width : 1280;
  const int h = options.height > 0 ? options.height : 720;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    ENGINE_LOG_ERROR("SdlWindow: cannot open a %dx%d window: %s", w, h, SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // A window drawn in software needs a plain framebuffer; asking for an accelerated one would load
  // (and, failing, unload) the GL drivers for nothing. The environment can still say otherwise.
  if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 rendererFlags = SDL_RENDERER_TARGETTEXTURE;
  rendererFlags |= options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (options.vsync && !options.software) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rendererFlags);
  if (!renderer && !options.software) {
    ENGINE_LOG_WARN("SdlWindow: no accelerated renderer (%s); drawing in software", SDL_GetError());
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer) {
    ENGINE_LOG_ERROR("SdlWindow: no renderer: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, std::make_unique<SdlRenderer>(renderer)));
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
  auto window = create(options);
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
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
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
  SDL_RenderPresent(drawing->handle());
}

void SdlWindow::startTextInput() {
  SDL_StartTextInput();
}
void SdlWindow::stopTextInput() {
  SDL_StopTextInput();
}

}  // namespace engine
