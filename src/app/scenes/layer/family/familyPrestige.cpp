/*
 * Requests the sect list on opening and builds the window from each list that arrives, cloning one
 * row template into the places the list names. A tap on a row sends that sect's idx, and the reply
 * opens the ranking on this window. From construction until onExit the owner's flag is set, which
 * keeps the owner from opening the same ranking a second time.
 */
#include "app/scenes/layer/family/familyPrestige.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/scenes/familyRequests.h"
#include "app/scenes/layer/family/familyLayer.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// "item1" to "item12": the sects by place. Any other key names no place.
constexpr numberedKey PLACE_KEY = numberedKey::of("item", 2, 1, familyPrestige::PLACES);

void setText(engine::Node* root, int tag, const Value& value) {
  if (auto* t = engine::findByTag<engine::Text>(root, tag)) t->setString(value.asString(""));
}

}  // namespace

// One slot more than there are places, so that a place number is its own index; slot 0 stays
// empty.
familyPrestige::familyPrestige(familyLayer* owner)
    : myLayer(NAME, screenForm::popup), parent(owner), rows(PLACES + 1) {
  onReply(CMD_RANK_FAMILY_LIST, &familyPrestige::onUpdate);
  onReply(CMD_RANK_FAMILY_TOPLIST, &familyPrestige::onRankFamilyToplist);
  sendFamilyList();
  if (owner) owner->prestige = true;
}

void familyPrestige::onExit() {
  // Closed by its exit button, by a touch on its mask, or with the sect screen.
  if (familyLayer* p = parent.get()) p->prestige = false;
  myLayer::onExit();
}

engine::Widget* familyPrestige::rowAt(int place) const {
  if (place < 1 || place > PLACES) return nullptr;
  return rows[static_cast<std::size_t>(place)].get();
}

void familyPrestige::onUpdate(const Value& reply) {
  if (engine::Node* old = layout.get()) old->removeFromParent();
  // Forgets the old rows first, since a filled slot makes the loop below skip its place.
  rows.assign(PLACES + 1, {});
  engine::Node* built = addCentredLayout(this, LAYOUT);
  layout = built;
  closeOnTap(engine::findByTag(built, TAG_EXIT), this);
  if (engine::Node* help = engine::findByTag(built, TAG_HELP)) help->setVisible(false);

  // The row template leaves the layout; each sect named gets a copy in its place.
  engine::Ref<engine::Widget> row(engine::findByTag<engine::Widget>(built, TAG_ROW));
  if (!row) return;
  // The Ref in row keeps the template alive once it has left its parent, for the clones made
  // below.
  row->removeFromParent();
  for (const numberedEntry& e : numberedEntries(reply, PLACE_KEY)) {
    const int place = static_cast<int>(e.number);
    // Place 3 gives tag 1787 + 6 * 2 = 1799. The row tags 1790 to 1792 fall between two place
    // tags, so a copy already added is never taken for a holder.
    engine::Node* holder = engine::findByTag(built, placeTag(place));
    // When two entries name the same place, the first one keeps it.
    if (!holder || rows[static_cast<std::size_t>(place)].get()) continue;
    const Value& sect = *e.value;
    engine::Ref<engine::Widget> copy = row->clone();
    setText(copy.get(), TAG_NAME, sect["family"]);
    setText(copy.get(), TAG_TOTAL, sect["sumScore"]);
    Value idx = sect["idx"];  // goes back exactly as received
    // The idx is captured by value because the tap comes long after the reply has been handled.
    touchButton::attach(copy.get(), [idx](engine::Widget*, int) { sendFamilyToplist(idx); });
    holder->addChild(copy.get());
    rows[static_cast<std::size_t>(place)] = copy.get();
  }
}

void familyPrestige::onRankFamilyToplist(const Value& reply) {
  addChild(engine::make<rankLayer>(reply, true).get(), ZORDER_UI);
}
