// The tutorial guide's manager: the one object that hears what the screens do (a screen was opened,
// a button was released) while a guide runs. The guides themselves come later; until a guide is
// started `enable` stays false and every event handed in is dropped, which is exactly what happens
// between guides in the finished client.
#pragma once

#include <functional>
#include <string>

// One tutorial event: a screen announcing itself ("layer", with its layer name) or a button
// reporting its release ("touch", with its layout tag).
struct guideEvent {
  std::string name;
  std::string type;
  std::string layerName;
  int tagID = -1;

  static guideEvent layer(const std::string& layerName);
  static guideEvent touch(int tagID);
};

class guideManager {
 public:
  static constexpr const char* GUIDE_EVENT = "guide_event";

  static guideManager& getInstance();

  // Asks for guide `id` to start (1: the fight guide), which it does when the player's progress
  // allows. The guides come later; until then the ask is only remembered.
  void init(int id);
  // The last guide asked for, 0 before any ask.
  int requested() const { return lastInit; }
  // Test programs only: forgets the asks.
  void resetForTesting() { lastInit = 0; }

  // Hands in an event. While no guide runs (enable false) it is dropped.
  void dispatchMessage(const guideEvent& event);
  bool isEnable() const { return enable; }

  // Sees every event handed in, whether or not a guide runs. The input recorder and the tests use
  // it to follow what the screens report; nothing of the guide depends on it.
  using Observer = std::function<void(const guideEvent&)>;
  void setObserver(Observer fn) { observer = std::move(fn); }

  // false at creation: no guide runs.
  bool enable = false;

 private:
  guideManager() = default;
  Observer observer;
  int lastInit = 0;
};
