/*
 * Wires the three gate buttons to stage list requests and writes the server's answers into the
 * counters, the red points and the child list. The constructor registers its reply handlers before
 * it sends the first request. A tap only sends; the list itself is made when the reply arrives,
 * and the weak `list` reference then decides whether a further reply may open another.
 */
#include "app/scenes/layer/climb/climbLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/data/recordNumbers.h"
#include "app/common/touchButton.h"
#include "app/scenes/layer/climb/climbDemoLayer.h"
#include "app/scenes/trialRequests.h"
#include "app/ui/helpLayer.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

// Compares the number at full width: 4294967297 cut down to 32 bits would be 1, but here it
// matches no gate. The result points into the static GATES table, so nobody frees it.
const climbLayer::gate* climbLayer::gateOf(long long gatetype) {
  for (const gate& g : GATES)
    if (g.type == gatetype) return &g;
  return nullptr;
}

climbLayer::climbLayer() : myLayer(NAME, screenForm::screen) {
  onReply(CMD_TOLLGATE_LIST_EXT, &climbLayer::onTollgateListExt);
  onReply(CMD_TOLLGATE_GATE, &climbLayer::onTollgateGate);
  onReply(CMD_RED_POINTS, &climbLayer::onRedPoints);

  layout = addCentredLayout(this, LAYOUT);
  for (const gate& g : GATES) {
    engine::Node* button = engine::findByTag(layout, g.button);
    // The gates answer the end of a touch, without the button behaviour.
    onTapped(button, [type = g.type] { sendTollgateListExt(type); });
    if (button) redpoint[g.point] = engine::findByTag(button, g.pointTag);
  }
  onRefreshRedpoint();
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  touchButton::attach(engine::findByTag<engine::Widget>(layout, TAG_HELP), [](engine::Widget*, int) {
    if (engine::Scene* scene = currentScene()) scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
  });
  sendTollgateGate();
}

// A list taken off the hall can stay alive while something else still holds it, so it counts as
// open only while it also has a parent.
bool climbLayer::isClimb() const {
  climbDemoLayer* open = list.get();
  return open && open->getParent();
}

climbDemoLayer* climbLayer::getList() const {
  return isClimb() ? list.get() : nullptr;
}

void climbLayer::onTollgateGate(const Value& reply) {
  // The entries' keys carry no meaning: each entry names its gate.
  auto write = [this](const Value& entry) {
    // A gatetype that yields no whole number becomes 0, which no gate has, so the entry is
    // skipped.
    const gate* g = gateOf(wholeNumberOf(entry["gatetype"]).value_or(0));
    if (!g) return;
    if (auto* t = engine::findByTag<engine::Text>(layout, g->counter))
      t->setString(std::to_string(wholeNumberOf(entry["count"]).value_or(0)) + "/" +
                   std::to_string(wholeNumberOf(entry["max_count"]).value_or(0)));
  };
  for (const Value& entry : reply.entries()) write(entry);
  for (const Value::Field& f : reply.fields()) write(f.value);
}

void climbLayer::onTollgateListExt(const Value& reply) {
  // Only a known gate opens a list, and only one list is open (it takes the later replies itself).
  if (!gateOf(wholeNumberOf(reply["gatetype"]).value_or(0)) || isClimb()) return;
  // This reference keeps the new list alive until the hall has taken it as a child; `list` is weak
  // and would not.
  engine::Ref<climbDemoLayer> opened = engine::make<climbDemoLayer>(reply);
  addChild(opened.get());
  list = opened.get();
}

void climbLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}
