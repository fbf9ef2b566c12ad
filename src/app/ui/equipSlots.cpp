/*
 * Draws equipment records into item cells and reads the item id back from a cell. setEquip copies
 * the worn record and sends an empty one to itemCell::fillEmpty, the rest to drawEquipRecord;
 * drawCardSlot sends another player's item down the same path. The id makes a round trip through
 * the frame button's name: drawEquipRecord writes it there as text and itemIdOf parses it.
 */
#include "app/ui/equipSlots.h"

#include <cmath>
#include <optional>

#include "app/common/ParseScriptData.h"
#include "app/common/functions.h"
#include "app/data/playerData.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

Value wornRecord(const char* slot) {
  const playerData& pd = playerData::getInstance();
  if (!pd.equipList) return Value::table();
  const Value& record = (*pd.equipList)[slot];
  return record.isTable() ? record : Value::table();
}

void setEquip(engine::Node* cell, const char* slot, bool freshEmitter) {
  if (!cell) return;
  const Value record = wornRecord(slot);
  // 1. Stars, lock mark and count hidden.
  itemCell::clear(cell);
  // 2. and 4. An empty slot.
  if (record.fieldCount() == 0 && record.size() == 0) {
    itemCell::fillEmpty(cell);
    return;
  }
  // 3. A filled slot.
  drawEquipRecord(cell, record, freshEmitter);
}

bool isWornCardItem(const Value& item) {
  return item.isTable() && item["ImageIdx"].isNumber();
}

// An item that is not worn is drawn as an empty table: name "0", no stars and no effect, while the
// frame and icon stay as the cell had them.
void drawCardSlot(engine::Node* cell, const Value& item) {
  if (!cell) return;
  const bool worn = isWornCardItem(item);
  drawEquipRecord(cell, worn ? item : Value::table());
  // drawEquipRecord has just switched the effect off for a record without a particle table, so
  // this call must come after it.
  if (worn && item["level"].isNumber() && !item["particle"].isTable())
    itemParticle(cell, item["level"].asInt(), true, 1.0);
}

void drawEquipRecord(engine::Node* cell, const Value& record, bool freshEmitter) {
  if (!cell) return;
  itemCell::clear(cell);
  itemCell::setFrameAndIcon(cell, record);
  // setFrameAndIcon leaves the button's name alone, so the id is written here; a reused cell would
  // otherwise still name the previous item.
  if (auto* button = engine::findByTag<engine::Button>(cell, itemCell::FRAME))
    button->setName(record["ItemID"].asString("0"));
  const Value& level = record["level"];
  if (level.isNumber()) itemCell::setStars(cell, playerData::getEquipStar(level.asInt()));
  const Value& particle = record["particle"];
  if (level.isNumber() && particle.isTable()) {
    itemParticle(cell, level.asInt(), true, itemCell::qualityFraction(record),
                 freshEmitter ? std::nullopt : std::optional<bool>(false));
  } else {
    itemParticle(cell, 0, false);
  }
  itemCell::setLock(cell, record);
}

Value itemIdOf(const engine::Node* button) {
  if (!button) return Value(0);
  const std::string name = trimBlanks(button->getName());
  // The name was written from the id as received; read back through the payload reader it is the
  // same number with the same digits.
  double n = 0;
  if (!readPayloadNumber(name, n) || !std::isfinite(n)) return Value(0);
  return Value::numberWithText(n, name);
}

bool isItemId(const Value& id) {
  return id.isNumber() && id.asNumber(0) != 0;
}
