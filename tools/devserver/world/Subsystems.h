// The subsystems of the world, each in its own source file. World's constructor calls every one of
// them once; a new subsystem adds its function here and one line there.
#pragma once

#include "world/World.h"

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

// A bag stack at a new count (CMD_ITEM_ADD), or gone at 0 (CMD_ITEM_DEL); and a whole item record
// put into the bag, its detail kept apart (CMD_ITEM_ADD). CharacterWorld.cpp.
void setStackCount(WorldPlayer& player, const Value& item, long long count, World::outbox& out);
void putInBag(WorldPlayer& player, const Value& whole, World::outbox& out);

// The workshop's crafts: the stone combining and the drug making from the recipes (CraftWorld.cpp).
void addCraftWorld(World& world);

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
// A fight kind of the trial gates (`boss` 3 to 5): CMD_SET_FIGHT_KIND and CMD_QUICK_FIGHT, which the
// checkpoints own, hand such a request to the challenge or the sweep of a stage.
bool isTrialBoss(const Value& boss);
void trialChallenge(World& world, const World::request& r, World::outbox& out);
void trialSweep(World& world, const World::request& r, World::outbox& out);

// The arena: the rank card, the opponents, the ranking and the free challenge (ArenaWorld.cpp).
void addArenaWorld(World& world);
// A bought arena challenge (CMD_SET_FIGHT_KIND with `boss` 2, which the checkpoints own).
void arenaBoughtChallenge(World& world, const World::request& r, World::outbox& out);
// The card of a ranked player the chat does not know (CMD_RANK_PLAYER_INFO, which the chat owns);
// false when `idx` is none of them.
bool arenaPlayerInfo(const World::request& r, World::outbox& out);

// The sects: the standing, the members' rankings and the worship (FamilyWorld.cpp).
void addFamilyWorld(World& world);
// The card of a sect member (CMD_RANK_PLAYER_INFO, which the chat owns); false when `idx` is none.
bool familyPlayerInfo(const World::request& r, World::outbox& out);

// The quest list: the character's quests and the purchase of more (QuestWorld.cpp).
void addQuestWorld(World& world);

// Exploration: the report of what a city's exploration gained, after the city is entered
// (ExploreWorld.cpp).
void addExploreWorld(World& world);

// The world boss: the boss's life under the attacks, the damage and the ranking (WorldBossWorld.cpp).
void addWorldBossWorld(World& world);

// Top-ups: the offers, payment orders, the sandbox's confirmation and the VIP record (PayWorld.cpp).
void addPayWorld(World& world);
// The activities: the daily limited buy, the month card, the VIP welfare and the gift codes
// (ActivityWorld.cpp).
void addActivityWorld(World& world);
// A top-up of `amount` yuan reaches the activities: one of MONTH_CARD_PRICE starts the month card (or
// adds its days to the days left). Gives the CMD_RED_POINTS body the top-up raises (the month card's),
// to be sent as a change, or nil when it starts nothing:
//   if (Value red = activityTopUp(r.player, 30); !red.isNil()) out.change(CMD_RED_POINTS, red);
inline constexpr long long MONTH_CARD_PRICE = 30;
inline constexpr long long MONTH_CARD_DAYS = 30;
Value activityTopUp(WorldPlayer& player, long long amount);

}  // namespace devserver
