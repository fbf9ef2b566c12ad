// What the three guides are made of: their step tables and the fourteen texts of the bubbles.
//
// The tags and layer names here are part of the screens' interface: each screen that a step points
// at must carry the tag and announce the layer name (see docs/tutorial.md).
#pragma once

#include <string>
#include <vector>

#include "app/common/guideManager.h"

// The fixed tags of the roots of the enhancement and re-roll layouts: the exit button of those steps
// is looked up inside them, since tag 1000 is every popup's exit and the outer page's comes first.
inline constexpr int TAG_STRONG_ROOT = 9301;
inline constexpr int TAG_REFRESH_ROOT = 9302;

const std::vector<guideStepRow>& fightGuideSteps();
const std::vector<guideStepRow>& skillGuideSteps();
const std::vector<guideStepRow>& shopGuideSteps();

// Text `number` (1 to 14); empty for any other number.
const std::string& guideTextOf(int number);
