// The subsystems of the world, each in its own source file. World's constructor calls every one of
// them once; a new subsystem adds its function here and one line there.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "app/common/cmd.h"
#include "world/World.h"

namespace devserver {

class World;
struct WorldPlayer;

// What the subsystems' handlers share to read and write records.
// A table of `fields`, in order.
inline Value record(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value r = Value::table();
  for (const auto& [key, value] : fields) r.set(key, value);
  return r;
}
// The number at `key` of `record`; `fallback` where there is no number.
inline long long numberIn(const Value& record, std::string_view key, long long fallback) {
  const Value& v = record[key];
  return v.isNumber() ? v.asInt64(fallback) : fallback;
}
// The command's answer is a hint window with `text`.
inline void hint(World::outbox& out, const char* text) {
  out.reply(CMD_HINT_WINDOW, record({{"message", Value(text)}}));
}
// A red point's state: CMD_RED_POINTS "{name=<name>,enable=0|1}".
inline Value redPoint(const char* name, bool on) {
  return record({{"name", Value(name)}, {"enable", Value(on ? 1 : 0)}});
}
// A reward of the offers and activities, as their lines list it (`level` 0: none).
struct rewardEntry {
  int itemId, image, border, count, level = 0;
};
inline Value rewardOf(const rewardEntry& e) {
  Value r = record({{"ItemID", Value(e.itemId)},
                    {"ImageIdx", Value(e.image)},
                    {"bordercolor", Value(e.border)},
                    {"Count", Value(e.count)}});
  if (e.level) r.set("level", Value(e.level));
  return r;
}
// The part `part` of the player's offer and activity state (a table, made on first use).
inline Value& offerState(WorldPlayer& p, const char* part) {
  if (!p.activity.has(part)) p.activity.set(part, Value::table());
  return *p.activity.find(part);
}
// The character's `currency` (silver, gold) set to `amount`, and the change sent.
inline void setMoney(WorldPlayer& p, const char* currency, long long amount, World::outbox& out) {
  p.character.set(currency, Value(amount));
  out.change(CMD_BASE_CHANGED, record({{currency, Value(amount)}}));
}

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
// The player's recharge state (`sum`, `first`, `orders`), made on first use from the character's VIP
// level; the first-recharge gift's status is its `first`.
Value& rechargeOf(WorldPlayer& player);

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

// The offers of the lanterns: the first recharge, the limited purchase, the seven-day gift, the
// sign-in and the home page that opens their lanterns (OfferWorld.cpp).
void addOfferWorld(World& world);

}  // namespace devserver
