/*
 * Requests the offerings once on opening and builds the layout only when the list arrives. Each
 * list replaces the whole layout and wires its buttons again. A press sends back the idx that came
 * with the offering, with one guard per button against double presses.
 */
#include "app/scenes/layer/family/familyPay.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/scenes/familyRequests.h"
#include "app/ui/helpLayer.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

void setText(engine::Node* root, int tag, const Value& value) {
  if (auto* t = engine::findByTag<engine::Text>(root, tag)) t->setString(value.asString(""));
}

}  // namespace

familyPay::familyPay() : myLayer(NAME, screenForm::popup) {
  onReply(CMD_FAMILY_PAY_LIST, &familyPay::onUpdate);
  sendFamilyPayList();
}

void familyPay::onUpdate(const Value& reply) {
  if (engine::Node* old = layout.get()) old->removeFromParent();
  engine::Node* built = addCentredLayout(this, LAYOUT);
  layout = built;
  closeOnTap(engine::findByTag(built, TAG_EXIT), this);
  touchButton::attach(engine::findByTag(built, TAG_HELP), [](engine::Widget*, int) {
    if (engine::Scene* scene = currentScene()) scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
  });

  for (std::size_t i = 0; i < OFFERINGS.size(); ++i) {
    // For i = 0 this reads item1 from the reply, finds button 723 and fills labels 185 and 738
    // inside it.
    const offeringTags& tags = OFFERINGS[i];
    auto* button = engine::findByTag<engine::Widget>(built, tags.button);
    if (!button) continue;
    const Value& offering = reply[tags.key];
    setText(button, tags.name, offering["name"]);
    setText(button, tags.value, offering["value"]);
    const Value idx = offering["idx"];  // goes back exactly as received
    if (!idx.isNumber()) {
      // An offering the list does not carry has no action.
      touchButton::attach(button);
      continue;
    }
    button->setName(idx.asString(""));
    touchButton::attach(button, [this, i, idx](engine::Widget*, int) {
      // The guards belong to the window and not to the layout, so a redraw within the 0.5 seconds
      // does not reset them, and a press on one offering does not hold back another.
      if (guards[i].take()) sendFamilyPay(idx);
    });
  }
}
