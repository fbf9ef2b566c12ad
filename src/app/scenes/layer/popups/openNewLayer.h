// The notice that a feature has been unlocked (1 the arena, 2 the trial, 3 exploration), raised by
// the main scene one at a time from its queue. However it closes (its button, a touch anywhere, or 5
// seconds), it first tells its parent scene, which then shows the next notice, and then goes; being
// taken down with the scene tells nobody.
#pragma once

#include <array>

#include "app/common/Value.h"
#include "app/ui/popupLayer.h"

class openNewLayer : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "ui/tiplayer/open.csb";
  static constexpr const char* PARTICLE = "particle/successPlist.plist";
  static constexpr int TAG_PICTURE = 305;
  static constexpr int TAG_PANEL = 551;
  static constexpr int TAG_OK = 381;
  static constexpr double SHOW_SECONDS = 5;
  static constexpr double GROW_SECONDS = 0.5;
  static constexpr std::array<const char*, 3> PICTURES{"common/pkhall.png", "common/Climb.png",
                                                       "common/foundhall.png"};

  explicit openNewLayer(const Value& record);

  // The one way out: tells the main scene it parents (cleanOpenNew), then leaves it. Once only.
  void dismiss();

  int getValue() const { return value; }

 private:
  int value = 0;
  bool dismissed = false;
};
