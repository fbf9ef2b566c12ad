// Where a platform backend delivers what the user and the system did. Points are window pixels,
// origin at the top left, as the platform reports them; the application maps them to design space.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/input/KeyCode.h"

namespace engine {

class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void touchBegan(int id, Vec2 windowPoint) = 0;
  virtual void touchMoved(int id, Vec2 windowPoint) = 0;
  virtual void touchEnded(int id, Vec2 windowPoint) = 0;
  virtual void touchCancelled(int id, Vec2 windowPoint) = 0;
  virtual void keyPressed(KeyCode key) = 0;
  virtual void keyReleased(KeyCode key) = 0;
  // Text the user typed (UTF-8), already composed by the platform's input method.
  virtual void textInput(const std::string& utf8) = 0;
  virtual void enterBackground() = 0;  // minimised, hidden, or the phone's home button
  virtual void enterForeground() = 0;
  virtual void windowResized(int width, int height) = 0;
  virtual void quitRequested() = 0;  // the window was closed
};

}  // namespace engine
