// The world behind the local area server: one character per account, held in memory for as long as
// the server runs, and the commands of the client that change it or read it.
//
// Each subsystem keeps its commands in a source file of its own beside this one (MainWorld.cpp for
// the main scene's) and registers them in World's constructor through Subsystems.h: `on(id, handler)`
// for a request of the client, `watch(id, watcher)` for a message the scenario pushes that the state
// must follow (a watcher may complete the body it is given; the server sends the body as it leaves it).
// A handler checks what it receives, changes the player and writes its messages into the outbox:
// `change` for the state messages the change causes, `reply` for the command's own answer. The server
// sends every change before any reply, as a game server does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/common/Value.h"

namespace devserver {

// What the world knows of one account.
struct WorldPlayer {
  std::string account;
  long areaId = 0;
  bool hasRole = false;  // a character with a name exists (made before the server ran, or created)
  // The character record as CMD_CHAR_ATTRIB carries it: attributes and currencies (silver, gold).
  Value character = Value::table();
  Value worn = Value::table();  // slot name ("Weapon", ...) -> item record
  Value bag = Value::table();   // "item<ItemID>" -> item record
  // "item<ItemID>" -> what the item's detail adds to its list record (name, attributes, price, ...);
  // the detail replies send both together, the lists only the list record.
  Value itemDetails = Value::table();
  Value skills = Value::table();  // skill records by their `long`, in list order
  Value quests = Value::table();
  Value mail = Value::table();     // mail `idx` -> mail record
  Value friends = Value::table();  // person `idx` -> person record
  bool mailboxMade = false;        // the mails and friends every account starts with are given
  Value goods = Value::table();    // shop offers by slot ("item1" .. "item8")
  Value shop = Value::table();     // the shop's state: goods drawn and listed, the day's exchanges
  Value tollgate = Value::table(); // the checkpoints: current map, beaten bosses, counters (TollgateWorld.cpp)
  Value trials = Value::table();   // the trial gates' counters and cleared stages (TrialWorld.cpp)
  Value arena = Value::table();    // the arena: rank, the day's challenges, the opponents' batch (ArenaWorld.cpp)
  Value rerolls = Value::table();  // "item<ItemID>" -> the re-roll proposal not saved yet (CharacterWorld.cpp)
  Value recharge = Value::table(); // top-ups: sum, first-recharge gift state, orders issued (PayWorld.cpp)
  Value activity = Value::table(); // the activities: daily buys, month card, VIP welfare, gift codes (ActivityWorld.cpp)
  Value family = Value::table();   // the sect: the day's worship and the prestige it gave (FamilyWorld.cpp)
  long long nextItemId = 1;
};

class World {
 public:
  using message = std::pair<std::uint32_t, std::string>;
  struct outbox {
    std::vector<message> changes;
    std::vector<message> replies;
    // For every other link in the world (a chat line all players see).
    std::vector<message> others;
    // For this link, that many seconds later on the server's clock (a bot's answer).
    std::vector<std::pair<double, message>> later;
    void change(std::uint32_t msg, const Value& body);
    void reply(std::uint32_t msg, const Value& body);
    void toOthers(std::uint32_t msg, const Value& body);
    void after(double seconds, std::uint32_t msg, const Value& body);
  };
  struct request {
    WorldPlayer& player;
    std::uint32_t msg;
    const Value& data;  // the parsed body (an empty table when it was not a record)
    bool readable;      // the body was a readable record
    std::string_view body = {};  // the body as sent (for the bare texts the client writes unquoted)
  };
  using handler = std::function<void(World&, const request&, outbox&)>;
  using watcher = std::function<void(World&, WorldPlayer&, Value& body)>;

  // `startRecord`: the record every new character begins with (empty: the world's own); `seed` fixes
  // every drawn outcome, so a play gives the same results on every run.
  explicit World(std::uint64_t seed = 1, Value startRecord = Value());

  // One handler per command: a second registration of the same id replaces nothing and logs.
  void on(std::uint32_t msg, handler h);
  void watch(std::uint32_t msg, watcher w);
  bool handles(std::uint32_t msg) const { return handlers.count(msg) != 0; }

  // Runs the handler of `msg` for the account: its messages, changes first. Empty when no handler.
  std::vector<message> handle(const std::string& account, std::uint32_t msg, const std::string& body);
  // The same with the whole outbox, the messages for the other links and the later ones included.
  outbox handleAll(const std::string& account, std::uint32_t msg, const std::string& body);
  // Lets the state follow a message the scenario sends to the account; gives the body to send.
  std::string pushed(const std::string& account, std::uint32_t msg, const std::string& body);

  // The account's player, made from the start record on first use.
  WorldPlayer& player(const std::string& account);
  const WorldPlayer* find(const std::string& account) const;
  // The items every new character starts with: `worn` slot name -> whole record, `bag` a list of
  // whole records (list fields and detail fields together). Players made earlier keep theirs.
  void setStartItems(Value worn, Value bag);
  // The skills every new character starts with, a list of skill records in list order. Players made
  // earlier keep theirs.
  void setStartSkills(Value skills);
  // The template items a reward or shop icon asks for (CMD_ITEM_DETAIL with a count): ItemID as
  // written -> whole record; and other players' worn items: "<idx>/<part>" -> whole record.
  void setItemTemplates(Value templates) { itemTemplates = std::move(templates); }
  void setOthersItems(Value items) { othersItems = std::move(items); }
  const Value& templateItem(const Value& itemId) const { return itemTemplates[itemId.asString()]; }
  const Value& othersItem(const Value& idx, const Value& part) const {
    return othersItems[idx.asString() + "/" + part.asString()];
  }
  // The workshop's drug recipes, a list of recipe records in list order (CraftWorld.cpp).
  void setRecipes(Value list) { recipeBook = std::move(list); }
  const Value& recipes() const { return recipeBook; }
  // Gives the account's character a name, gender and sect.
  void setRole(const std::string& account, const std::string& name, int gender, const std::string& sectCode);

  std::mt19937_64& random() { return rng; }

  // The world boss event every player shares: its state, the boss and the damage dealt
  // (WorldBossWorld.cpp).
  Value worldBoss = Value::table();
  // Whether the world confirms payment orders itself (the scenario's `paysandbox on`).
  void setPaySandbox(bool on) { sandbox = on; }
  bool paySandbox() const { return sandbox; }

 private:
  Value startRecord;
  Value startWorn = Value::table();
  Value startBag = Value::table();
  Value startSkills = Value::table();
  Value itemTemplates = Value::table();
  Value othersItems = Value::table();
  Value recipeBook = Value::table();
  std::map<std::uint32_t, handler> handlers;
  std::map<std::uint32_t, std::vector<watcher>> watchers;
  std::map<std::string, WorldPlayer> players;
  std::mt19937_64 rng;
  bool sandbox = false;
};

}  // namespace devserver
