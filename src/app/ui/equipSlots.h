// The worn slots as every page that shows them draws them (the equipment page, the enhancement and
// the re-roll pages): one item cell per slot key, filled from the player data's worn list by one
// rule, and the item id read back from a cell's frame button.
//
//   for (const auto& [slot, tag] : EQUIP_PAGE_SLOTS)
//     setEquip(engine::findByTag(layout, tag), slot);
//   Value id = itemIdOf(button);     // 0 for an empty slot or a name that is no number
//
// What a tap does belongs to each page: it attaches its own handler to the cell's frame button
// (itemCell::FRAME) once, and reads the id with itemIdOf when the tap comes.
#pragma once

#include <array>
#include <utility>

#include "app/common/Value.h"

namespace engine {
class Node;
}

using slotTag = std::pair<const char*, int>;

// The slot cells of the equipment page (game_scene/equip/equipScene.csb).
inline constexpr std::array<slotTag, 8> EQUIP_PAGE_SLOTS{{{"Helmet", 9725},
                                                          {"Weapon", 730},
                                                          {"Cloth", 735},
                                                          {"Belt", 760},
                                                          {"Necklace", 755},
                                                          {"Ring", 750},
                                                          {"Armlet", 745},
                                                          {"Boots", 740}}};
// The slot cells of the workshop's enhancement and re-roll pages.
inline constexpr std::array<slotTag, 8> WORKSHOP_SLOTS{{{"Helmet", 570},
                                                        {"Weapon", 581},
                                                        {"Cloth", 592},
                                                        {"Belt", 603},
                                                        {"Necklace", 614},
                                                        {"Ring", 625},
                                                        {"Armlet", 636},
                                                        {"Boots", 647}}};

// A slot of another player's card: the record key under `Equips`, the cell's tag and the part number
// the other player's item popup asks for.
struct cardSlot {
  const char* key;
  int tag;
  int part;
};
// The player card (game_scene/main/pk/playerDetail.csb).
inline constexpr std::array<cardSlot, 8> PLAYER_CARD_SLOTS{{{"Helmet", 725, 4},
                                                            {"Weapon", 730, 2},
                                                            {"Cloth", 735, 3},
                                                            {"Belt", 760, 8},
                                                            {"Necklace", 755, 5},
                                                            {"Ring", 750, 7},
                                                            {"Armlet", 745, 6},
                                                            {"Boots", 740, 9}}};
// The friend's card on the friends tab (game_scene/main/social/friendNode.csb).
inline constexpr std::array<cardSlot, 8> FRIEND_CARD_SLOTS{{{"Helmet", 514, 4},
                                                            {"Weapon", 525, 2},
                                                            {"Cloth", 536, 3},
                                                            {"Belt", 547, 8},
                                                            {"Necklace", 558, 5},
                                                            {"Ring", 569, 7},
                                                            {"Armlet", 580, 6},
                                                            {"Boots", 591, 9}}};

// The tip of a tap on an empty slot.
inline constexpr const char* EMPTY_SLOT_TIP = "请先到背包进行装备！";

// Draws `cell` from the worn record of `slot`. A filled slot: icon and frame from the record's image
// numbers, the ItemID as the frame button's name, the stars of its level, the quality effect when
// the record has both `level` and a usable `particle`, the lock mark for Lock 1. A missing or empty
// record: frame "item/8.png", name "0", the empty-slot icon, no effect. `freshEmitter` false keeps a
// running border spark (the re-roll page's redraw after a detail).
void setEquip(engine::Node* cell, const char* slot, bool freshEmitter = true);

// The same rule for one piece of equipment given as its record (a worn piece or a bag record with
// `type`): the stars only with `level`, the effect only with `level` and `particle`.
void drawEquipRecord(engine::Node* cell, const Value& record, bool freshEmitter = true);

// A slot of another player's card from the item the card's record names: a worn item (one with an
// `ImageIdx`) drawn by drawEquipRecord, its quality effect at full fill when it has a `level` but no
// `particle`; anything else the empty cell.
void drawCardSlot(engine::Node* cell, const Value& item);
// True when a card's slot record is a worn item (a tap on it opens the item popup).
bool isWornCardItem(const Value& item);

// The worn record of `slot`, copied; an empty record for a slot that is missing or empty, or while no
// worn list has come.
Value wornRecord(const char* slot);

// The item id a cell's frame button names: the number exactly as it was written there, or 0 when the
// name is not a number.
Value itemIdOf(const engine::Node* button);
// True for an id that names an item (a number other than 0).
bool isItemId(const Value& id);
