// The subsystems of the world, each in its own source file. World's constructor calls every one of
// them once; a new subsystem adds its function here and one line there.
#pragma once

class Value;

namespace devserver {

class World;
struct WorldPlayer;

// The main scene: entering and leaving the world, the character record and the base changes.
void addMainWorld(World& world);
// The fight view: the fight page, the special skills and the heal.
void addFightWorld(World& world);
// The checkpoints: the map list, choosing a map or a boss, sweeps and the paid quick fight.
void addTollgateWorld(World& world);

// The character's items: the worn list, the details, locking, taking off and putting on, selling and
// breaking up (CharacterWorld.cpp).
void addCharacterWorld(World& world);
// A new character's items from the scenario's worn and bag lines (whole records): the lists get the
// list fields, the details the rest; the next item id follows the highest one given.
void giveStartItems(WorldPlayer& player, const Value& worn, const Value& bag);

// The character's skills: the list and the upgrade (SkillWorld.cpp).
void addSkillWorld(World& world);
// A new character's skills from the scenario's skill lines (a list of records, in list order).
void giveStartSkills(WorldPlayer& player, const Value& skills);
// The chat: world lines for every player, whispers to the world's two bots.
void addSocialWorld(World& world);

// The shop: the goods, buying, the refresh and the money exchange (ShopWorld.cpp).
void addShopWorld(World& world);

// The trial gates: the counters and the stage lists (TrialWorld.cpp).
void addTrialWorld(World& world);

// Top-ups: the offers, payment orders, the sandbox's confirmation and the VIP record (PayWorld.cpp).
void addPayWorld(World& world);

}  // namespace devserver
