// The trial hall: the three gates with their daily counters. Touching a gate asks for its stage list,
// which opens as the hall's child (one at a time); while a list is open the list takes the later
// replies itself.
#pragma once

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/RefCounted.h"

class climbDemoLayer;

class climbLayer : public myLayer {
 public:
  static constexpr const char* NAME = "climbLayer";
  static constexpr const char* LAYOUT = "game_scene/main/lantern/climb.csb";
  static constexpr const char* HELP_PAGE = "climb";

  // Per gate (1 to 3): its button, its counter and its red point.
  struct gate {
    int type;
    const char* name;  // the stage list's title
    int button;
    int counter;
    const char* point;
    int pointTag;
  };
  static constexpr gate GATES[3] = {
      {1, "木人巷", 1247, 538, "exercise_fight1", 306},
      {2, "官府悬赏", 1244, 535, "exercise_fight2", 302},
      {3, "大内密藏", 1245, 536, "exercise_fight3", 1077},
  };
  // The gate of `gatetype`, or nullptr outside 1 to 3.
  static const gate* gateOf(long long gatetype);

  climbLayer();

  void onTollgateGate(const Value& reply);
  void onTollgateListExt(const Value& reply);
  void onRedPoints(const Value& reply);

  // True while a stage list is open, however it was closed before.
  bool isClimb() const;
  climbDemoLayer* getList() const;
  engine::Node* getLayout() const { return layout; }

 private:
  engine::Node* layout = nullptr;
  engine::WeakRef<climbDemoLayer> list;
};
