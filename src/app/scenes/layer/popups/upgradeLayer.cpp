/*
 * Shows old value, gain and new value for each row by comparing the stored player data with the
 * record. The stored data is read during construction, so the popup must be built before the
 * record is merged into it, or the gains would read as zero.
 */
#include "app/scenes/layer/popups/upgradeLayer.h"

#include "app/data/playerData.h"
#include "app/ui/screenKit.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* layout, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(layout, tag)) label->setString(text);
}

}  // namespace

upgradeLayer::upgradeLayer(const Value& record) : popupLayer("upgradeLayer", LAYOUT) {
  closeOnTap(widget<engine::Widget>(TAG_OK), this);
  const Value& held = playerData::getInstance().propData;
  for (const row& r : ROWS) {
    // A value only one side names stands for both, so its row shows no change rather than a jump
    // from or to nothing.
    const Value& before = held[r.key];
    const Value& after = record[r.key];
    // Held 10 and received 12 give 10, "(+2)" and 12; when neither side has a number, the row
    // shows 0 and "(+0)".
    const long long oldValue = before.isNumber() ? before.asInt64(0) : after.asInt64(0);
    const long long newValue = after.isNumber() ? after.asInt64(0) : oldValue;
    setText(layout, r.oldTag, std::to_string(oldValue));
    setText(layout, r.gainTag, gainText(newValue - oldValue));
    setText(layout, r.newTag, ">>  " + std::to_string(newValue));
  }
  if (engine::Timeline* timeline = engine::Timeline::of(layout)) timeline->gotoFrameAndPlay(0, false);
}

std::string upgradeLayer::gainText(long long gain) {
  // A negative number brings its own minus sign, so -3 gives "(-3)".
  return gain < 0 ? "(" + std::to_string(gain) + ")" : "(+" + std::to_string(gain) + ")";
}
