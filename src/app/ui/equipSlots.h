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

// The tip of a tap on an empty slot.
inline constexpr const char* EMPTY_SLOT_TIP = "请先到背包进行装备！";

// Draws `cell` from the worn record of `slot`. A filled slot: icon and frame from the record's image
// numbers, the ItemID as the frame button's name, the stars of its level, the quality effect when
// the record has both `level` and a usable `particle`, the lock mark for Lock 1. A missing or empty
// record: frame "item/8.png", name "0", the empty-slot icon, no effect. `freshEmitter` false keeps a
// running border spark (the re-roll page's redraw after a detail).
void setEquip(engine::Node* cell, const char* slot, bool freshEmitter = true);

// The worn record of `slot`, copied; an empty record for a slot that is missing or empty, or while no
// worn list has come.
Value wornRecord(const char* slot);

// The item id a cell's frame button names: the number exactly as it was written there, or 0 when the
// name is not a number.
Value itemIdOf(const engine::Node* button);
// True for an id that names an item (a number other than 0).
bool isItemId(const Value& id);
