// The item detail as the player data keeps it: a detail reply (CMD_EQUIP_DETAIL, CMD_ITEM_DETAIL) is
// merged into the worn or bag record with its ItemID, and every later screen draws from that record.
//
//   if (auto merged = mergeEquipDetail(reply)) { ... merged->record, merged->slot ... }
//   if (std::optional<Value> known = knownDetail(FLAG_EQUIP, id)) draw(*known);
//
// Both hand back copies: no screen keeps a pointer into the player data past its handler.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"

struct mergedDetail {
  Value record;      // the stored record after the merge
  std::string slot;  // the worn slot ("Boots", ...); empty for a bag record
};

// Merges `detail` into the worn record with the same ItemID. `success` (the report of one enhancement)
// stays in the reply and is not stored. Nothing when no worn list has come yet (none is made) or no
// worn record has that ItemID.
std::optional<mergedDetail> mergeEquipDetail(const Value& detail);
// The same for the bag.
std::optional<mergedDetail> mergeItemDetail(const Value& detail);

// A copy of the record of item `itemId` whose detail is known: worn (FLAG_EQUIP) when it has `ext1`,
// bag (FLAG_PACKAGE) when it has `ext1` or `short`. Nothing otherwise.
std::optional<Value> knownDetail(int flag, const Value& itemId);
