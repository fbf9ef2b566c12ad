/*
 * Pushes hand-made SDL events into the queue and checks what the window makes of them. The first
 * two tests poll the window directly with a sink that writes each call down as a string, so the
 * order and number of calls are compared as one list. The last test pushes the same kinds of event
 * but lets the application's step poll them, and looks at the far end: touch and key listeners, a
 * text field and the quitting flag. The SDL queue is global to the process, so set-up empties it
 * before a test adds its own events.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextField.h"

namespace engine::test {
namespace {

// Writes down what the window hands on, one word per call.
class RecordingSink : public InputSink {
 public:
  std::vector<std::string> calls;
  void touchBegan(int id, Vec2 p) override { add("began", id, p); }
  void touchMoved(int id, Vec2 p) override { add("moved", id, p); }
  void touchEnded(int id, Vec2 p) override { add("ended", id, p); }
  void touchCancelled(int id, Vec2 p) override { add("cancelled", id, p); }
  // Key codes are written as numbers, so a test builds its expected strings by casting KeyCode to
  // int in the same way.
  void keyPressed(KeyCode k) override { calls.push_back("press " + std::to_string(static_cast<int>(k))); }
  void keyReleased(KeyCode k) override { calls.push_back("release " + std::to_string(static_cast<int>(k))); }
  void textInput(const std::string& utf8) override { calls.push_back("text " + utf8); }
  void enterBackground() override { calls.push_back("background"); }
  void enterForeground() override { calls.push_back("foreground"); }
  // The size is left out: the tests can tell that a resize arrived, not which one.
  void windowResized(int w, int h) override { calls.push_back("resized"); }
  void quitRequested() override { calls.push_back("quit"); }

 private:
  void add(const char* what, int id, Vec2 p) {
    // A stream prints whole floats without decimals, giving "began 0 100,200"; std::to_string
    // would give 100.000000.
    std::ostringstream s;
    s << what << " " << id << " " << p.x << "," << p.y;
    calls.push_back(s.str());
  }
};

class SdlWindowTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Pumping first moves pending system events into the queue, where the flush can drop them.
    // Left pending, they could turn up in a later poll and add calls that no test expects.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window said while opening
    id = SDL_GetWindowID(window->handle());
  }
  // A windowId of 0 stands for the test's own window, as SDL gives no window that number. Motion
  // and button events are separate members of the SDL_Event union, so only the one matching the
  // type is filled.
  SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 windowId = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = windowId ? windowId : id;
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.windowID = windowId ? windowId : id;
      e.button.button = button;
      e.button.x = x, e.button.y = y;
    }
    return e;
  }
  // The windowID stays 0 here, and the tests still expect these keys to be handed on.
  SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = what;
    return e;
  }
  // SDL_PushEvent copies the event, so the local vector may go afterwards. Each call starts with
  // an empty sink, but the window is the same one, so state such as a held button carries over to
  // the next call within a test.
  std::vector<std::string> pump(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    RecordingSink sink;
    window->pollEvents(sink);
    return sink.calls;
  }
  Uint32 id = 0;
};

using Calls = std::vector<std::string>;

TEST_F(SdlWindowTest, TheLeftButtonIsOneFinger) {
  // Only three of the seven events come through: motion before the press and after the release,
  // the right button, and a press carrying another window's id all give nothing.
  EXPECT_EQ(pump({mouse(SDL_MOUSEMOTION, 5, 5), mouse(SDL_MOUSEBUTTONDOWN, 100, 200),
                  mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEMOTION, 110, 210),
                  mouse(SDL_MOUSEBUTTONUP, 120, 220), mouse(SDL_MOUSEMOTION, 130, 230),
                  mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, id + 100)}),
            (Calls{"began 0 100,200", "moved 0 110,210", "ended 0 120,220"}));
  // A press that the window loses (focus gone, minimised) is cancelled, once.
  EXPECT_EQ(pump({mouse(SDL_MOUSEBUTTONDOWN, 10, 10), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                  mouse(SDL_MOUSEBUTTONUP, 10, 10)})
                .size(),
            2u);
}

TEST_F(SdlWindowTest, KeysWindowNoticesAndClosing) {
  const std::string back = std::to_string(static_cast<int>(KeyCode::Back));
  const std::string a = std::to_string(static_cast<int>(KeyCode::A));
  const std::string backspace = std::to_string(static_cast<int>(KeyCode::Backspace));
  // The repeated Escape is dropped while the repeated Backspace counts as a second press, so
  // holding it keeps erasing. Escape and AC_BACK both arrive as Back, and Print Screen gives no
  // call.
  EXPECT_EQ(
      pump({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, true), key(SDL_KEYUP, SDLK_ESCAPE),
            key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYDOWN, SDLK_PRINTSCREEN), key(SDL_KEYDOWN, SDLK_AC_BACK),
            key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_BACKSPACE, true)}),
      (Calls{"press " + back, "release " + back, "press " + a, "press " + back, "press " + backspace,
             "press " + backspace}));
  // Minimised and then hidden is one step into the background, and the second restore adds no
  // further foreground call.
  EXPECT_EQ(pump({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN),
                  windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_RESTORED),
                  windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), windowEvent(SDL_WINDOWEVENT_CLOSE)}),
            (Calls{"background", "foreground", "resized", "quit"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = id;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "登录");
  EXPECT_EQ(pump({typed, quit}), (Calls{"text 登录", "quit"}));
}

TEST_F(SdlWindowTest, TheApplicationGetsDesignPointsKeysTextAndQuit) {
  // The updater's resolution: 960 by 640 at fixed height in a 1280 by 720 window.
  Director& director = app->director();
  // The scale is 720 / 640 = 1.125, which makes the visible width 1280 / 1.125, about 1138 units
  // instead of 960.
  director.setDesignResolutionSize(Size(960, 640), ResolutionPolicy::FixedHeight);
  // The listeners below capture these vectors by reference, so they must outlive every step that
  // dispatches input.
  std::vector<Vec2> began;
  std::vector<KeyCode> released;
  TouchListener touches;
  touches.onTouchBegan = [&](const Touch& t) {
    began.push_back(t.location);
    return true;
  };
  director.getInputDispatcher().addGlobalTouchListener(0, touches);
  KeyListener keys;
  keys.onKeyReleased = [&](KeyCode k) { released.push_back(k); };
  director.getInputDispatcher().addGlobalKeyListener(0, keys);

  SDL_Event events[] = {mouse(SDL_MOUSEBUTTONDOWN, 720, 360), mouse(SDL_MOUSEBUTTONUP, 720, 360),
                        key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)};
  for (SDL_Event& e : events) SDL_PushEvent(&e);
  app->step(0);
  ASSERT_EQ(began.size(), 1u);
  EXPECT_NEAR(began[0].x, 640, 0.01);  // 720 / 1.125
  EXPECT_NEAR(began[0].y, 320, 0.01);  // (720 - 360) / 1.125
  EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::Back});

  // Typed text reaches the attached text field, and Backspace edits it.
  Ref<Scene> scene = Scene::create();
  Ref<TextField> field = TextField::create("", "font/huakang.ttf", 24);
  scene->addChild(field.get());
  director.runWithScene(scene.get());
  app->step(0);
  field->attachWithIME();
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = id;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "登录游戏");
  SDL_Event erase = key(SDL_KEYDOWN, SDLK_BACKSPACE);
  SDL_PushEvent(&typed);
  SDL_PushEvent(&erase);
  app->step(0);
  // Backspace removes a whole character, not a byte: four characters of three UTF-8 bytes each
  // become three.
  EXPECT_EQ(field->getString(), "登录游");

  SDL_Event close = windowEvent(SDL_WINDOWEVENT_CLOSE);
  SDL_PushEvent(&close);
  app->step(0);
  EXPECT_TRUE(app->isQuitting());
}

}  // namespace
}  // namespace engine::test
