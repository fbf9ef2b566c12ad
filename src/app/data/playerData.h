// The state of the signed-in player as the server last described it: attributes, bag, worn equipment,
// skills, mail, shop caches, sign-in state, the current place, lanterns, red points, the session, the
// saved login, the user's switches and the fight cooldown countdowns. It holds no game rules: the main
// scene and the screens write what the server sends, and every screen draws from it.
//
// Records are kept as the server sent them (Value), so fields this client does not know survive.
// Every list operation skips an entry it cannot use (not a record, no usable id) instead of failing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/common/Value.h"
#include "app/common/constants.h"
#include "engine/core/Ids.h"

namespace engine {
class EventSource;
}

class playerData {
 public:
  // A floating text of the attribute comparisons.
  struct propText {
    std::string msg;
    engine::Color3B color;
    bool operator==(const propText&) const = default;
  };

  // The user's switches. The first four are saved with the settings.
  struct switchList {
    bool chat = false;    // the settings dialog's chat switch
    bool myinfo = false;  // the player's location is hidden from others
    bool music = false;   // background music is off
    bool sound = false;   // sound effects are off
    bool kill = false;    // sweep mode of the checkpoint bosses
    bool climb = false;   // sweep mode of the trial gates
  };

  struct loginRecord {
    std::string user;
    std::string passwd;  // the digest the login server accepts as the password; never logged
  };

  // One cooldown countdown (an entry of timesList).
  struct countdown {
    int times = 0;             // remaining whole seconds
    std::string timeName;      // the event it dispatches under
    engine::TimerId timer;     // its one-second global timer while it runs
    std::uint64_t serial = 0;  // tells a timer of this run from a timer of an earlier run
  };

  // What a countdown listener receives.
  struct timeEvent {
    std::string name;
    int val = 0;
  };
  using timeListener = std::function<void(const timeEvent&)>;

  // The step (tier) of an enhancement level and its numeral ("一" to "七"; none for step 0 and for
  // levels outside 0 to 47).
  struct equipStep {
    int step = 0;
    std::optional<std::string> numeral;
  };

  // The one instance, made on first use.
  static playerData& getInstance();
  // Test programs only: stops every countdown and replaces the instance by a newly constructed one.
  static void resetForTesting();

  ~playerData();
  playerData(const playerData&) = delete;
  playerData& operator=(const playerData&) = delete;

  // ---- Life cycle and simple stores
  // Resets the play state; keeps soundPlay, comefrom, setList and loginInfo.
  void init();
  // `t` becomes the attribute record, missing fields take their defaults and `ostime` is stamped with
  // the device time in seconds. A value that is not a record is taken as an empty record.
  void setPropData(Value t);
  void setSessionData(Value data);
  // The reply of the area choice, or nil when none was stored since the last init.
  const Value& getSessionData() const;
  // Also tells the friend store which account it now belongs to.
  void setLoginInfo(const std::string& user, const std::string& passwd);
  void setComefrom(Value val);
  void setShopList(Value t) { shopList = std::move(t); }
  void setMarketList(Value t) { marketList = std::move(t); }
  // The skills of `t`, positional entries first and then named ones; entries that are not records
  // are skipped.
  void setSkillList(const Value& t);
  // `t` has `name` (text) and `enable` (number); anything else is skipped.
  void saveRedpoint(const Value& t);
  // A marker's visibility by the red-point rule: shown for 1, hidden for any other received number,
  // nothing (keep the layout's) for a name never received.
  std::optional<bool> redpointVisible(std::string_view name) const;

  // ---- Attribute differences
  std::vector<propText> comparePropdata(const Value& t) const;
  std::vector<propText> propDataChange(const Value& t);

  // ---- Bag (every changing operation first makes an empty bag when there is none)
  void setItemList(const Value& t);
  void addItemToList(const Value& t);
  void delItemFromList(const Value& t);
  Value* detailItemInfo(const Value& t);
  Value* isHaveDetailInfo(const Value& itemID);
  void updateItemInfo(const Value& t);
  long long getStone(const Value& sortidx) const;

  // ---- Worn equipment (every changing operation first makes an empty map when there is none)
  void setEquipList(const Value& t);
  void changeEquip(const Value& t);
  void delEquipFromList(const Value& t);
  std::optional<std::pair<Value*, std::string>> detailEquipInfo(const Value& t);
  Value* isHaveEquipInfo(const Value& itemID);
  void updateEquipInfo(const Value& t);
  // The slot of a part number (2 to 9), or nullptr; and the part number of a slot name, or 0.
  static const char* slotName(int part);
  static int partNumber(std::string_view slot);
  // The slot names in part-number order.
  static const std::vector<std::string>& slotNames();

  // ---- Tier and stars
  static equipStep getEquipStep(int level);
  static int getEquipStar(int level);
  static int getLuckDividend(int level);

  // ---- Skills
  void updataSkillList(const Value& t);
  void addSkillList(const Value& t);
  void delSkillFromList(const Value& t);

  // ---- Mail
  void setEmialList(const Value& list);
  Value* detailEmailInfo(const Value& t);

  // ---- Sign-in and place
  void setRegistList(const Value& t);
  void setSceneList(const Value& t);

  // ---- Countdowns and their events
  // Starts countdown `id`: dispatches `times` at once and then one less every second down to 0. A
  // countdown still running under that id is stopped first.
  void setTimesList(int id, int times, const std::string& timeName);
  // Dispatches every countdown's current value, then drops those at or below 0.
  void broadcastEventAll();
  // Event names compare without regard to letter case.
  engine::ListenerId addEventListener(const std::string& name, timeListener listener);
  void removeEventListener(engine::ListenerId id);
  void removeEventListenersForEvent(const std::string& name);
  void removeAllEventListeners();

  // ---- Fields
  Value propData = Value::table();
  std::optional<std::vector<Value>> itemList;   // absent until the first bag list
  std::optional<Value> equipList;                // slot name -> item; absent until the first list
  std::vector<Value> skillList;
  std::map<long long, Value> emailList;          // mail idx -> mail
  Value shopList = Value::table();
  Value marketList = Value::table();
  Value registList = Value::table();             // day number -> day; CanRegist, TotalCount, FreeRemain
  Value sceneList = Value::table();              // where (1 to 9), direction (by dir), other place fields
  std::map<long long, int> lanternList;          // open lantern kinds -> 1
  std::map<std::string, double, std::less<>> redpointList;
  int prelayer = PRE_LAYER_HALL;
  std::optional<Value> sessionData;
  std::map<int, countdown> timesList;
  loginRecord loginInfo;
  Value comefrom = 1;
  switchList setList;
  bool soundPlay = true;

 private:
  playerData();
  void dispatchTime(const std::string& name, int val);
  void onTick(int id, std::uint64_t serial);
  void stopCountdown(countdown& entry);
  void stopAllCountdowns();
  std::vector<Value>& bag();
  Value& worn();

  std::shared_ptr<engine::EventSource> events;
  std::uint64_t countdownSerial = 0;
};
