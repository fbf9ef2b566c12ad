/*
 * Merges detail replies into the player data's records and hands out copies of them. Both merges
 * strip `success` from a copy of the reply, let playerData find and update the record, then copy
 * the result.
 */
#include "app/common/itemDetail.h"

#include "app/common/constants.h"
#include "app/data/playerData.h"

namespace {

constexpr const char* SUCCESS = "success";

// Works on a copy, so the caller can still read `success` from its own reply after the merge.
Value withoutSuccess(const Value& detail) {
  Value stored = detail;
  stored.erase(SUCCESS);
  return stored;
}

}  // namespace

std::optional<mergedDetail> mergeEquipDetail(const Value& detail) {
  playerData& pd = playerData::getInstance();
  if (!pd.equipList || !detail.isTable()) return std::nullopt;
  auto merged = pd.detailEquipInfo(withoutSuccess(detail));
  if (!merged) return std::nullopt;
  // A success stored by an earlier merge would read as a fresh one to the next screen.
  merged->first->erase(SUCCESS);
  return mergedDetail{*merged->first, merged->second};
}

std::optional<mergedDetail> mergeItemDetail(const Value& detail) {
  playerData& pd = playerData::getInstance();
  if (!pd.itemList || !detail.isTable()) return std::nullopt;
  Value* record = pd.detailItemInfo(withoutSuccess(detail));
  if (!record) return std::nullopt;
  record->erase(SUCCESS);
  return mergedDetail{*record, {}};
}

// Any flag other than the two tested leaves `record` null and gives nullopt.
std::optional<Value> knownDetail(int flag, const Value& itemId) {
  playerData& pd = playerData::getInstance();
  const Value* record = nullptr;
  if (flag == FLAG_EQUIP)
    record = pd.isHaveEquipInfo(itemId);
  else if (flag == FLAG_PACKAGE)
    record = pd.isHaveDetailInfo(itemId);
  if (!record) return std::nullopt;
  return *record;
}
