// The sign-in calendar of the hall's lantern 1: thirty days of rewards, signed in one at a time, a
// day's reward doubled from a VIP level on. The screen asks for the calendar every time it opens,
// keeps it in the player data (which outlives the screen) and draws from there; a sign-in's answer
// moves the stamps, with the stamp animation over the day just granted.
#pragma once

#include <memory>

#include "app/common/Value.h"
#include "app/ui/labelClock.h"
#include "app/ui/offerAction.h"
#include "app/ui/popupLayer.h"
#include "engine/core/RefCounted.h"

class registLayer : public popupLayer {
 public:
  static constexpr const char* NAME = "registLayer";
  static constexpr const char* LAYOUT = "game_scene/regist/registScene.csb";
  static constexpr long DAYS = 30;
  static constexpr int FIRST_DAY = 571;  // day n's cell: 571 + 8 (n - 1)
  static constexpr int DAY_STEP = 8;
  static constexpr int TAG_SIGNED = 17;
  static constexpr int TAG_VIP_PICTURE = 18;
  static constexpr int TAG_VIP_TEXT = 19;
  static constexpr int TAG_SIGN_IN = 1331;
  static constexpr int TAG_SIGN_IN_RED = 1289;
  static constexpr int TAG_TOTAL = 568;
  static constexpr int TAG_STAMP_EFFECT = 1974;
  // Where the clock stands in the layout.
  static constexpr float CLOCK_X = 640;
  static constexpr float CLOCK_Y = 118;

  // Sends CMD_REGIST_LIST "{}" with the wait overlay; the calendar shows once the list is in.
  registLayer();

  // Draws the calendar from the player data's registList (again on every list).
  void onUpdate();
  // A sign-in's answer: the total, the button, the stamps and the animation over the day granted.
  void onRegistIdx(const Value& reply);

  engine::Node* dayCell(long n) const;
  const std::shared_ptr<offerAction>& getAction() const { return action; }
  labelClock* getClock() const { return clock.get(); }
  bool isDrawn() const { return action != nullptr; }

 private:
  void onRegistList(const Value& reply);
  // The sign-in button and its red point by CanRegist.
  void setCanRegist(const Value& can);
  // The signed stamps of days 1 to `last`, the later ones hidden.
  void showStampsTo(long last);

  std::shared_ptr<offerAction> action;
  engine::WeakRef<labelClock> clock;
};
