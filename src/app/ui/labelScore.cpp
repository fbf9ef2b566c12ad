/*
 * Counts a label from one score to another on a repeating timer, then lets an action sequence
 * remove the layer. The constructor fixes the difference and the signed stride; tick moves shown
 * and counted by that stride together, and finish writes the target itself, so rounding in the
 * stride never reaches the final number.
 */
#include "app/ui/labelScore.h"

#include <algorithm>
#include <cmath>

#include "app/common/constants.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

namespace {
// Scores beyond this are held at it, so the difference of any two can never overflow.
constexpr std::int64_t kMaxScore = 1'000'000'000'000'000;

std::int64_t clampScore(std::int64_t s) {
  return std::clamp(s, -kMaxScore, kMaxScore);
}

// |d| / 60 rounded half up, at least 1.
std::int64_t stepOf(std::int64_t magnitude) {
  // A difference of 1000 gives 16.67 and so a stride of 17: 58 ticks cover 986, and the 59th finds
  // 14 left and finishes. The minimum of 1 matters for small differences, because with a stride of
  // 0 the test in tick would never come true.
  const auto s = static_cast<std::int64_t>(std::floor(static_cast<double>(magnitude) / 60.0 + 0.5));
  return std::max<std::int64_t>(1, s);
}
}  // namespace

labelScore::labelScore(std::int64_t oldScore, std::int64_t newScore) {
  oldScore = clampScore(oldScore);
  // The parameter hides the member of the same name, hence this->.
  this->newScore = clampScore(newScore);
  diff = this->newScore - oldScore;
  stepSize = diff >= 0 ? stepOf(diff) : -stepOf(-diff);
  shown = oldScore;

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  engine::Ref<engine::Node> layout = engine::LayoutLoader::createNode(LAYOUT);
  panel = layout.get();
  panel->setPosition(84, screen.height / 2 + 250);
  addChild(panel);

  engine::Ref<engine::Text> text = engine::Text::create(std::to_string(oldScore) + "(0)", FONT, FONT_SIZE);
  const engine::Color3B colour = diff >= 0 ? COLOR_GREEN_3B : COLOR_RED_3B;
  text->setTextColor(engine::Color4B{colour.r, colour.g, colour.b, 255});
  text->setAnchorPoint(engine::Vec2(0, 0.5f));
  text->setPosition(150, 35);
  panel->addChild(text.get());
  label = text.get();

  counting = schedule([this](double) { tick(); }, TICK);
}

void labelScore::tick() {
  const std::int64_t total = diff >= 0 ? diff : -diff;
  const std::int64_t done = counted >= 0 ? counted : -counted;
  const std::int64_t stride = stepSize >= 0 ? stepSize : -stepSize;
  // Magnitudes let one test serve rises and falls. A rest equal to the stride still gets its own
  // step, showing a rest of 0 for one tick; equal scores finish on the first tick.
  if (total - done < stride) {
    finish();
    return;
  }
  shown += stepSize;
  counted += stepSize;
  const std::int64_t rest = diff - counted;
  // A fall's remainder carries its own minus sign.
  label->setString(std::to_string(shown) + (diff >= 0 ? "(+" : "(") + std::to_string(rest) + ")");
}

void labelScore::finish() {
  label->setString(std::to_string(newScore));
  // Without this the next tick would call finish again and start another removal sequence.
  unschedule(counting);
  counting = {};
  if (engine::Timeline* timeline = engine::Timeline::of(panel)) timeline->gotoFrameAndPlay(0, false);
  panel->removeChildByTag(ARROW_TAG);
  runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::FadeOut::create(1),
                                     engine::RemoveSelf::create()));
}
