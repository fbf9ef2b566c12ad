/*
 * Builds a ranking popup from a single reply, entirely in the constructor. The numbered entries
 * are cut to an unbroken run of positions, and fillList turns each into a row with its texts,
 * pictures for the first three places and a button that opens the player's details. No reply
 * handler is registered here, so a newer ranking needs a new popup, as pkLayer makes one for each
 * toplist reply.
 */
#include "app/scenes/layer/pk/rankLayer.h"

#include <string>

#include "app/common/constants.h"
#include "app/common/numberedEntries.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/ui/listFiller.h"
#include "app/ui/screenKit.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// Above the row's own pictures: the border, the inner picture, then the rank text.
constexpr int Z_BORDER = 1;
constexpr int Z_INNER = 2;
constexpr int Z_RANK = 3;

void setText(engine::Node* root, int tag, const Value& value, const char* fallback) {
  if (auto* t = engine::findByTag<engine::Text>(root, tag)) t->setString(value.asString(fallback));
}

// The same area: a row without an area, or one whose area reads as the own.
bool sameArea(const Value& area, const Value& own) {
  // Two numbers compare by value; any other mix compares as text, so a known area differs from an
  // own area that is missing.
  if (area.isNil()) return true;
  if (area.isNumber() && own.isNumber()) return area.asNumber(0) == own.asNumber(0);
  return area.asString("") == own.asString("");
}

// Picture and rank text share a position and are layered by z, which lines up when the rank text
// is a direct child of the row.
void addPicture(engine::Widget* row, engine::Node* rank, const char* image, const char* name, int z) {
  engine::Ref<engine::ImageView> picture = engine::ImageView::create(image);
  picture->setName(name);
  picture->setPosition(rank->getPosition());
  row->addChild(picture.get(), z);
}

}  // namespace

// With own area 1, a player of area 3 reads as name[3区], and one of area 1 as the bare name.
std::string rankLayer::rowName(const Value& row) {
  const std::string name = row["rolename"].asString("");
  const Value& area = row["areaid"];
  if (sameArea(area, playerData::getInstance().propData["areaid"])) return name;
  return name + "[" + area.asString("") + "区]";
}

rankLayer::rankLayer(const Value& reply, bool flag) : popupLayer(NAME, LAYOUT, {}, screenForm::popup) {
  if (engine::Node* help = widget<engine::Node>(TAG_HELP)) help->setVisible(false);
  if (flag)
    if (auto* title = widget<engine::Text>(TAG_TITLE)) title->setString(FAMILY_TITLE);

  // Rows from position 1 upward, to the first position missing; a repeated position keeps its first.
  std::vector<numberedEntry> shown;
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::after(4, 2, 1, MOST_ROWS))) {
    // Relies on entries sorted by number: positions 1, 2, 2, 4 keep 1 and the first 2, then stop
    // because 4 is not 3. A list starting at 2 shows no rows.
    if (!shown.empty() && shown.back().number == e.number) continue;
    if (e.number != static_cast<long>(shown.size()) + 1) break;
    shown.push_back(e);
  }
  fillList(widget<engine::ListView>(TAG_LIST), widget<engine::Widget>(TAG_ROW), shown,
           [this](engine::Widget* row, const numberedEntry& e, std::size_t) {
             const Value& r = *e.value;
             if (auto* name = engine::findByTag<engine::Text>(row, TAG_NAME)) name->setString(rowName(r));
             setText(row, TAG_RANK, r["rank"], "");
             setText(row, TAG_LEVEL, r["level"], DEFAULT_LEVEL);
             setText(row, TAG_FAMILY, r["family"], DEFAULT_FAMILY);
             setText(row, TAG_SCORE, r["score"], DEFAULT_SCORE);
             engine::Node* rank = engine::findByTag(row, TAG_RANK);
             if (rank && e.number <= 3) {
               // The run starts at 1, so place stays within 0 to 2.
               const std::size_t place = static_cast<std::size_t>(e.number - 1);
               rank->setLocalZOrder(Z_RANK);
               addPicture(row, rank, BORDERS[place], BORDER_NAME, Z_BORDER);
               // The border follows the position, the inner picture also needs the record's own
               // rank to agree: position 2 with rank 5 gets only the border.
               if (r["rank"].isNumber() && r["rank"].asNumber(0) == static_cast<double>(e.number))
                 addPicture(row, rank, INNERS[place], INNER_NAME, Z_INNER);
             }
             // The tap comes long after the reply is gone, so the button keeps its own copy. A row
             // whose idx is not a number is still listed, but its button does nothing.
             Value idx = r["idx"];  // goes back exactly as received
             touchButton::attach(engine::findByTag<engine::Widget>(row, TAG_BUTTON),
                                 [this, idx](engine::Widget*, int) {
                                   if (!idx.isNumber()) return;
                                   Value request = Value::table();
                                   request.set("idx", idx);
                                   openScreen("playerDetail", this, request, ZORDER_UI);
                                 });
             rows.push_back({row, idx});
           });
}
