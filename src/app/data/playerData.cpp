/*
 * Keeps the state of one player's session as loosely typed records and runs the named countdowns.
 * The set functions mostly replace a whole store, while the detail and update functions find a
 * record by its id and change it in place; several return pointers into the stores, which later
 * changes to the same store can invalidate. A countdown goes from setTimesList through a global
 * timer to onTick, and dispatchTime passes each value to the listeners of the current event
 * source. init() empties the stores, replaces that source and stops the timers, so listeners have
 * to be added again after it.
 */
#include "app/data/playerData.h"

#include <algorithm>
#include <array>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/numberedEntries.h"
#include "app/data/friendData.h"
#include "app/data/recordNumbers.h"
#include "engine/core/EventSource.h"
#include "engine/core/Logger.h"
#include "engine/core/WallClock.h"
#include "framework/scheduler.h"

namespace {

bool sameId(const Value& a, const Value& b) {
  const auto x = wholeNumberOf(a);
  // The test on x keeps two records without a usable id from matching: two empty optionals would
  // compare equal.
  return x && x == wholeNumberOf(b);
}

// Calls fn for every value of a record: positional entries first, then named fields in order.
template <class Fn>
void forEachValue(const Value& t, Fn&& fn) {
  for (const Value& v : t.entries()) fn(v);
  for (const Value::Field& f : t.fields()) fn(f.value);
}

// Copies every named field (and positional entry) of `from` into `to`; fields of `from` win.
void mergeInto(Value& to, const Value& from) {
  const auto entries = from.entries();
  // Positional entries count from 0 here but their keys from 1, so entries[0] lands on key 1.
  // Fields that only the target has are left as they are.
  for (size_t i = 0; i < entries.size(); ++i) to.setKey(Value(static_cast<long long>(i + 1)), entries[i]);
  for (const Value::Field& f : from.fields()) to.setKey(f.key, f.value);
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Tells a full record from a bare list entry. For a bag item either field is enough, for worn
// equipment only "ext1" counts.
bool hasDetail(const Value& rec, bool bag) { return rec.has("ext1") || (bag && rec.has("short")); }

// A number of the attribute records written the way the floating texts show it.
std::string numberText(double n) { return formatPayloadNumber(n); }

struct PropDefault {
  const char* key;
  Value value;
};

const std::vector<PropDefault>& propDefaults() {
  static const std::vector<PropDefault> defaults = {
      {"short", Value("")},  {"gender", Value(0)},   {"family", Value(0)},    {"familyid", Value(1)},
      {"age", Value(0)},     {"hp", Value(0)},       {"max_hp", Value(0)},    {"mp", Value(0)},
      {"max_mp", Value(0)},  {"eff_mp", Value(0)},   {"Defense", Value(0)},   {"Damage", Value(0)},
      {"level", Value(0)},   {"exp", Value(0)},      {"next_exp", Value(0)},  {"silver", Value(0)},
      {"gold", Value(0)},    {"str", Value(0)},      {"dex", Value(0)},       {"con", Value(0)},
      {"cou", Value(0)},     {"com", Value(0)},      {"attack", Value(0)},    {"dodge", Value(0)},
      {"parry", Value(0)},   {"force", Value(0)},    {"score", Value(0)},     {"viplevel", Value(0)},
      {"Head_Image", Value(1)}, {"areaid", Value(0)}, {"FreeRemain", Value(0)},
  };
  return defaults;
}

// A short console form of a value.
std::string describe(const Value& v) {
  switch (v.type()) {
    case Value::Type::Nil: return "nil";
    case Value::Type::Boolean: return v.asBool() ? "true" : "false";
    case Value::Type::Table: return "{...}";
    default: return v.asString();
  }
}

playerData* instance = nullptr;

}  // namespace

// ---- Life cycle ----

playerData& playerData::getInstance() {
  // Never destroyed: the countdowns' timers live in the global scheduler, which may be gone by the
  // time static objects are torn down at exit.
  if (!instance) instance = new playerData();
  return *instance;
}

void playerData::resetForTesting() {
  if (instance) {
    // The timers' callbacks hold this object's address, so they must be stopped before it is
    // deleted.
    instance->stopAllCountdowns();
    delete instance;
  }
  instance = new playerData();
}

playerData::playerData() {
  // The saved digest is accepted by the login server as the password: it never reaches a log line.
  for (const char* key : {"psw", "passwd", "pwd"}) engine::Logger::addSecretKey(key);
  init();
}

playerData::~playerData() = default;

void playerData::init() {
  // A fresh event source: listeners of the previous session hear nothing more. The old source is
  // released only once any dispatch running on it has ended (dispatchTime holds a reference).
  events = std::make_shared<engine::EventSource>();
  // The login data, comefrom and the countdown serial are not touched here. The serial keeps
  // counting up, so a countdown started after a reset never shares its number with an earlier one.
  sessionData.reset();
  propData = Value::table();
  itemList.reset();
  equipList.reset();
  registList = Value::table();
  shopList = Value::table();
  skillList.clear();
  marketList = Value::table();
  emailList.clear();
  lanternList.clear();
  redpointList.clear();
  sceneList = Value::table();
  prelayer = PRE_LAYER_HALL;
  stopAllCountdowns();
}

void playerData::setPropData(Value t) {
  if (!t.isTable()) t = Value::table();
  for (const PropDefault& d : propDefaults()) {
    // Only absent fields are filled in, so a 0 that was sent stays distinct from a default only by
    // having been there already. What matters to readers is that each listed key exists
    // afterwards, even when the argument was no table at all.
    if (!t.has(d.key)) t.set(d.key, d.value);
  }
  // Milliseconds cut down to whole seconds, so 5999 gives 5. It is set after the defaults and
  // replaces an "ostime" that came with the data.
  t.set("ostime", Value(static_cast<long long>(engine::WallClock::current().nowMillis() / 1000)));
  propData = std::move(t);
  for (const Value::Field& f : propData.fields()) {
    ENGINE_LOG_INFO("propData %s = %s", f.key.asString("?").c_str(), describe(f.value).c_str());
  }
}

void playerData::setSessionData(Value data) { sessionData = std::move(data); }

const Value& playerData::getSessionData() const {
  static const Value nil;
  // The reference must outlive the call, so the absent case returns a static nil instead of a
  // temporary.
  return sessionData ? *sessionData : nil;
}

void playerData::setLoginInfo(const std::string& user, const std::string& passwd) {
  loginInfo.user = user;
  loginInfo.passwd = passwd;
  // The constructor registers the field names under which a password may appear; this registers
  // the value itself. An empty password is left out.
  if (!passwd.empty()) engine::Logger::addSecretValue(passwd);
  friendData::getInstance().bindOwner(user);
}

void playerData::setComefrom(Value val) { comefrom = std::move(val); }

void playerData::setSkillList(const Value& t) {
  skillList.clear();
  forEachValue(t, [&](const Value& v) {
    if (v.isTable()) skillList.push_back(v);
  });
}

void playerData::saveRedpoint(const Value& t) {
  const Value& name = t["name"];
  const auto enable = numberOf(t["enable"]);
  // Both parts are needed; an incomplete message leaves the stored state of that name as it was.
  if (!name.isString() || !enable) return;
  redpointList.insert_or_assign(std::string(name.textView()), *enable);
}

std::optional<bool> playerData::redpointVisible(std::string_view name) const {
  auto it = redpointList.find(name);
  // Three answers: nothing when no state was ever saved for the name, true for the number 1, false
  // for any other number.
  if (it == redpointList.end()) return std::nullopt;
  return it->second == 1;
}

// ---- Attribute differences ----

std::vector<playerData::propText> playerData::comparePropdata(const Value& t) const {
  static const std::array<std::pair<const char*, const char*>, 11> labels = {{
      {"max_hp", "最大气血 "}, {"max_mp", "最大内力 "}, {"str", "臂力 "},   {"dex", "身法 "},
      {"con", "筋骨 "},       {"cou", "胆识 "},       {"com", "定力 "},   {"eff_mp", "内劲 "},
      {"Damage", "伤害 "},    {"Defense", "防御 "},   {"score", "战斗力 "},
  }};
  std::vector<propText> out;
  for (const auto& [key, label] : labels) {
    const auto now = numberOf(t[key]);
    const auto before = numberOf(propData[key]);
    // Both sides must hold a number, so an attribute that appears for the first time shows no
    // text. Nothing is stored here: the comparison has to run before the new values go into
    // propData.
    if (!now || !before) continue;
    const double d = *now - *before;
    // With "str" at 12 before and 15 now, d is 3 and the text is green with an added "+". With 9
    // now, d is -3 and the text is red; the number brings its own minus sign. Equal values give no
    // text.
    if (d > 0) out.push_back({std::string(label) + "+" + numberText(d), COLOR_GREEN_3B});
    else if (d < 0) out.push_back({std::string(label) + numberText(d), COLOR_RED_3B});
  }
  return out;
}

std::vector<playerData::propText> playerData::propDataChange(const Value& t) {
  static const std::array<const char*, 9> keys = {"exp",  "mp",       "max_mp", "hp",   "silver",
                                                  "gold", "viplevel", "level",  "score"};
  static const std::array<std::pair<const char*, const char*>, 4> gains = {{
      {"exp", "经验 "}, {"max_mp", "最大内力值 "}, {"silver", "银两 "}, {"gold", "金锭 "},
  }};
  // The gains are measured against the values before this update.
  std::map<std::string, double> before;
  for (const auto& [key, label] : gains) before[key] = numberOf(propData[key]).value_or(0);

  for (const char* key : keys) {
    const Value& now = t[key];
    // Only the listed keys are taken over, and only when they hold a number; whatever else the
    // update carries does not reach propData.
    if (!numberOf(now)) continue;
    const auto old = numberOf(propData[key]);
    if (old && *old == *numberOf(now)) continue;
    propData.set(key, now);
  }
  std::vector<propText> out;
  for (const auto& [key, label] : gains) {
    const auto now = numberOf(t[key]);
    if (!now) continue;
    // A value that was missing before counts as 0 here, unlike in comparePropdata. Silver going
    // from 100 to 130 shows a gain of 30, a first value of 50 shows 50, and a loss shows nothing.
    const double d = *now - before[key];
    if (d > 0) out.push_back({std::string(label) + "+" + numberText(d), COLOR_GREEN_3B});
  }
  return out;
}

// ---- Bag ----

std::vector<Value>& playerData::bag() {
  // The functions that change items come through here, so even one that finds nothing to change
  // leaves an empty bag behind instead of none.
  if (!itemList) itemList.emplace();
  return *itemList;
}

void playerData::setItemList(const Value& t) {
  std::vector<Value>& items = bag();
  items.clear();
  forEachValue(t, [&](const Value& v) {
    // A record without a whole-number ItemID could never be found, changed or removed again, so it
    // is not stored.
    if (v.isTable() && wholeNumberOf(v["ItemID"])) items.push_back(v);
  });
  // Stable, so items with the same SortIdx keep the order they came in. A missing SortIdx counts
  // as 0.
  std::stable_sort(items.begin(), items.end(), [](const Value& a, const Value& b) {
    return a["SortIdx"].asNumber(0) < b["SortIdx"].asNumber(0);
  });
}

void playerData::addItemToList(const Value& t) {
  std::vector<Value>& items = bag();
  if (!t.isTable() || !wholeNumberOf(t["ItemID"])) return;
  for (Value& rec : items) {
    if (sameId(rec["ItemID"], t["ItemID"])) {
      // Replaced in place: an item that changes keeps its position in the bag.
      rec = t;
      return;
    }
  }
  // Inserted after every record of the same or a lower sort key: the same order a stable sort of
  // the appended list gives.
  const double key = t["SortIdx"].asNumber(0);
  // The search needs the list to be in SortIdx order. With keys 1, 3, 3, 5 a new 3 goes in front
  // of the 5, behind the records that were there first.
  auto at = std::upper_bound(items.begin(), items.end(), key,
                             [](double k, const Value& rec) { return k < rec["SortIdx"].asNumber(0); });
  // Inserting can move the records, so a pointer from detailItemInfo or isHaveDetailInfo must not
  // be kept across it.
  items.insert(at, t);
}

void playerData::delItemFromList(const Value& t) {
  std::vector<Value>& items = bag();
  auto it = std::find_if(items.begin(), items.end(), [&](const Value& rec) { return sameId(rec["ItemID"], t["ItemID"]); });
  if (it != items.end()) items.erase(it);
}

Value* playerData::detailItemInfo(const Value& t) {
  for (Value& rec : bag()) {
    if (sameId(rec["ItemID"], t["ItemID"])) {
      // The details are laid over the list entry, so fields the detail message does not repeat
      // survive. An item that is not in the bag is not added.
      mergeInto(rec, t);
      return &rec;
    }
  }
  return nullptr;
}

// The readers below never create the bag: the bag screen tells "not received yet" from "empty" by
// its absence, and a look-up must not turn the first into the second.
Value* playerData::isHaveDetailInfo(const Value& itemID) {
  if (!itemList) return nullptr;
  for (Value& rec : *itemList) {
    // The first record with the id decides. A nullptr therefore means either that the item is not
    // there or that its details have not been merged in yet.
    if (sameId(rec["ItemID"], itemID)) return hasDetail(rec, true) ? &rec : nullptr;
  }
  return nullptr;
}

void playerData::updateItemInfo(const Value& t) {
  std::vector<Value>& items = bag();
  // The message spells its fields "lock" and "itemid", the stored record "Lock" and "ItemID".
  // Without a lock value or a usable id nothing changes.
  const Value& lock = t["lock"];
  if (lock.isNil() || !wholeNumberOf(t["itemid"])) return;
  for (Value& rec : items) {
    if (sameId(rec["ItemID"], t["itemid"])) rec.set("Lock", lock);
  }
}

long long playerData::getStone(const Value& sortidx) const {
  if (!itemList) return 0;
  const auto kind = numberOf(sortidx);
  if (!kind) return 0;
  long long sum = 0;
  for (const Value& rec : *itemList) {
    const auto k = numberOf(rec["SortIdx"]);
    // Adds up all stacks of one kind: counts of 99 and 12 give 111. A record without a SortIdx is
    // left out here, even when kind 0 is asked for, although sorting treats it as 0.
    if (k && *k == *kind) sum += rec["Count"].asInt64(0);
  }
  return sum;
}

// ---- Worn equipment ----

const char* playerData::slotName(int part) {
  switch (part) {
    case 2: return "Weapon";
    case 3: return "Cloth";
    case 4: return "Helmet";
    case 5: return "Necklace";
    case 6: return "Armlet";
    case 7: return "Ring";
    case 8: return "Belt";
    case 9: return "Boots";
    default: return nullptr;
  }
}

int playerData::partNumber(std::string_view slot) {
  for (int part = 2; part <= 9; ++part)
    if (slot == slotName(part)) return part;
  return 0;
}

const std::vector<std::string>& playerData::slotNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (int part = 2; part <= 9; ++part) out.emplace_back(slotName(part));
    return out;
  }();
  return names;
}

Value& playerData::worn() {
  if (!equipList) equipList.emplace(Value::table());
  return *equipList;
}

void playerData::setEquipList(const Value& t) {
  Value& map = worn();
  // The table is taken whole, with slot names as its keys. Anything but a table leaves the worn
  // equipment unchanged.
  if (t.isTable()) map = t;
}

void playerData::changeEquip(const Value& t) {
  Value& map = worn();
  if (!t.isTable()) return;
  const auto part = wholeNumberOf(t["type"]);
  // The range is tested on the wide number before the cast; otherwise 4294967298 could shrink to 2
  // and pass for a weapon.
  const char* slot = part && *part >= 2 && *part <= 9 ? slotName(static_cast<int>(*part)) : nullptr;
  if (slot) map.set(slot, t);
}

void playerData::delEquipFromList(const Value& t) {
  Value& map = worn();
  if (!wholeNumberOf(t["ItemID"])) return;
  for (const std::string& slot : slotNames()) {
    Value* rec = map.find(slot);
    // The slot keeps its key and gets an empty table. That has no ItemID, so later look-ups by id
    // pass over it.
    if (rec && sameId((*rec)["ItemID"], t["ItemID"])) *rec = Value::table();
  }
}

std::optional<std::pair<Value*, std::string>> playerData::detailEquipInfo(const Value& t) {
  Value& map = worn();
  if (!wholeNumberOf(t["ItemID"])) return std::nullopt;
  for (const std::string& slot : slotNames()) {
    Value* rec = map.find(slot);
    if (rec && rec->isTable() && sameId((*rec)["ItemID"], t["ItemID"])) {
      mergeInto(*rec, t);
      // The slot name goes along because the record is found by its id and the caller cannot tell
      // from the pointer where it is worn.
      return std::make_pair(rec, slot);
    }
  }
  return std::nullopt;
}

Value* playerData::isHaveEquipInfo(const Value& itemID) {
  if (!equipList) return nullptr;
  for (const std::string& slot : slotNames()) {
    Value* rec = equipList->find(slot);
    // Same rule as in the bag: nullptr also covers a worn item whose details are still to come.
    if (rec && sameId((*rec)["ItemID"], itemID)) return hasDetail(*rec, false) ? rec : nullptr;
  }
  return nullptr;
}

void playerData::updateEquipInfo(const Value& t) {
  Value& map = worn();
  const Value& lock = t["lock"];
  if (lock.isNil() || !wholeNumberOf(t["itemid"])) return;
  for (const std::string& slot : slotNames()) {
    Value* rec = map.find(slot);
    if (rec && rec->isTable() && sameId((*rec)["ItemID"], t["itemid"])) rec->set("Lock", lock);
  }
}

// ---- Tier and stars ----

playerData::equipStep playerData::getEquipStep(int level) {
  static const char* const numerals[] = {"一", "二", "三", "四", "五", "六", "七"};
  // Floor division, so that a level below 0 never lands on step 0's neighbours by truncation.
  const int step = level >= 0 ? level / 6 : -((-level + 5) / 6);
  // Six levels make one step: 0 to 5 give step 0, 13 gives 2, -1 and -6 give -1, and -7 gives -2.
  equipStep out{step, std::nullopt};
  // Steps 1 to 7, which are levels 6 to 47, have a numeral; for the others it stays empty, and the
  // test keeps the index inside the array.
  if (step >= 1 && step <= 7) out.numeral = numerals[step - 1];
  return out;
}

int playerData::getEquipStar(int level) {
  const int m = level % 6;
  // The remainder takes the sign of the level, so -1 yields -1 and becomes 5. This fits the floor
  // division in getEquipStep: step * 6 + star gives the level back.
  return m < 0 ? m + 6 : m;
}

// Stars run from 0 to 5, so the result runs from 50 to 150; level 13 has one star and gives 70.
int playerData::getLuckDividend(int level) { return 50 + 20 * getEquipStar(level); }

// ---- Skills ----

void playerData::updataSkillList(const Value& t) {
  const Value& key = t["long"];
  // Without this a nil key could match records that have no "long" field either.
  if (key.isNil()) return;
  for (Value& rec : skillList) {
    if (rec["long"] == key) mergeInto(rec, t);
  }
}

void playerData::addSkillList(const Value& t) {
  // Appended without a look for an equal "long". updataSkillList changes every record with that
  // key, while delSkillFromList takes out only the first.
  if (t.isTable()) skillList.push_back(t);
}

void playerData::delSkillFromList(const Value& t) {
  const Value& key = t["long"];
  if (key.isNil()) return;
  auto it = std::find_if(skillList.begin(), skillList.end(), [&](const Value& rec) { return rec["long"] == key; });
  if (it != skillList.end()) skillList.erase(it);
}

// ---- Mail ----

void playerData::setEmialList(const Value& list) {
  forEachValue(list, [&](const Value& mail) {
    if (!mail.isTable()) return;
    // Mails are added to those already held, since nothing is cleared first. A known idx gets the
    // new record whole, so details merged in earlier by detailEmailInfo go with the old one.
    if (const auto idx = wholeNumberOf(mail["idx"])) emailList.insert_or_assign(*idx, mail);
  });
}

Value* playerData::detailEmailInfo(const Value& t) {
  const auto idx = wholeNumberOf(t["idx"]);
  // A missing idx is treated like an unknown one, so both end in the same log line and nullptr.
  auto it = idx ? emailList.find(*idx) : emailList.end();
  if (it == emailList.end()) {
    ENGINE_LOG_INFO("playerData:detailEmailInfo    not find email!");
    return nullptr;
  }
  Value& mail = it->second;
  // All three fields are written each time, with a default for a missing or wrongly typed one, so
  // readers can rely on their types once this has run.
  mail.set("CreateTime", numberOf(t["CreateTime"]) ? t["CreateTime"] : Value(0));
  mail.set("context", t["context"].isString() ? t["context"] : Value(""));
  mail.set("Items", t["Items"].isTable() ? t["Items"] : Value::table());
  return &mail;
}

// ---- Sign-in and place ----

void playerData::setRegistList(const Value& t) {
  for (const Value::Field& f : t.fields()) {
    if (!f.key.isString()) continue;
    const std::string_view key = f.key.textView();
    if (key.find("item") != std::string_view::npos) {
      // "item" and the day number, up to two digits.
      if (const auto day = numberedKey::of("item", 2, 0).numberOf(key)) registList.setKey(Value(*day), f.value);
      continue;
    }
    // The first name contained in the key wins, and the value is stored under that bare name.
    // Fields missing from the message keep their earlier value, as registList is not cleared here.
    for (const char* name : {"CanRegist", "TotalCount", "FreeRemain"}) {
      if (key.find(name) == std::string_view::npos) continue;
      registList.set(name, f.value);
      // FreeRemain is kept in the player's attributes as well; both copies have to change
      // together.
      if (std::string_view(name) == "FreeRemain") propData.set("FreeRemain", f.value);
      break;
    }
  }
}

void playerData::setSceneList(const Value& t) {
  // The new scene is built aside and moved in at the end, so nothing of the previous place is left
  // over.
  Value where = Value::table();
  Value direction = Value::table();
  Value scene = Value::table();
  for (const Value::Field& f : t.fields()) {
    if (!f.key.isString()) continue;
    const std::string_view key = f.key.textView();
    if (key.find("Button") != std::string_view::npos) {
      // "Button" and one digit.
      if (const auto n = numberedKey::of("Button", 1, 0).numberOf(key)) where.setKey(Value(*n), f.value);
    } else if (key.find("direction") != std::string_view::npos) {
      const auto dir = wholeNumberOf(f.value["dir"]);
      // Filed under the number in its "dir" field, not under the field's name; of two entries with
      // the same number the later one stays.
      if (f.value.isTable() && dir) direction.setKey(Value(*dir), f.value);
    } else if (key != "where") {
      // Every other place field is kept as sent; "where" is ours and is not overwritten.
      scene.setKey(f.key, f.value);
    }
  }
  scene.set("where", std::move(where));
  scene.set("direction", std::move(direction));
  sceneList = std::move(scene);
}

// ---- Countdowns ----

void playerData::setTimesList(int id, int times, const std::string& timeName) {
  // Creates the entry for a new id or reuses the old one. Starting at 3 sends 3 at once and then
  // 2, 1 and 0 on the ticks; the finished entry stays in the map until broadcastEventAll has sent
  // its 0 once more.
  countdown& entry = timesList[id];
  // Restarting a running countdown must not leave its old timer ticking beside the new one.
  stopCountdown(entry);
  entry.times = times;
  entry.timeName = timeName;
  entry.serial = ++countdownSerial;
  const std::uint64_t serial = entry.serial;
  // A countdown that starts at 0 or below has nothing left to count.
  if (times > 0) {
    entry.timer = scheduleGlobal([this, id, serial](double) { onTick(id, serial); }, 1.0);
  }
  // Dispatched last: a listener may restart or drop this very countdown.
  dispatchTime(timeName, times);
}

void playerData::onTick(int id, std::uint64_t serial) {
  auto it = timesList.find(id);
  // The entry may have been dropped or restarted since this timer was made. The serial tells the
  // runs apart, so a late tick cannot count down its successor.
  if (it == timesList.end() || it->second.serial != serial) return;
  countdown& entry = it->second;
  entry.times -= 1;
  const int val = entry.times;
  // Copied out because a listener may erase the entry during the dispatch; the reference must not
  // be used after that.
  const std::string name = entry.timeName;
  // Stopped before the dispatch so that a listener restarting this id keeps its new timer.
  if (val <= 0) stopCountdown(entry);
  dispatchTime(name, val);
}

void playerData::broadcastEventAll() {
  // The values are taken first and the finished entries dropped afterwards: listeners may start,
  // restart or stop countdowns while they hear these events.
  std::vector<std::pair<std::string, int>> values;
  std::vector<int> ids;
  for (const auto& [id, entry] : timesList) {
    values.emplace_back(entry.timeName, entry.times);
    ids.push_back(id);
  }
  for (const auto& [name, val] : values) dispatchTime(name, val);
  for (int id : ids) {
    // Looked up again, since a listener may have removed the id or restarted it. A restarted one
    // has a positive count and stays.
    auto it = timesList.find(id);
    if (it != timesList.end() && it->second.times <= 0) {
      stopCountdown(it->second);
      timesList.erase(it);
    }
  }
}

void playerData::stopCountdown(countdown& entry) {
  if (entry.timer) unscheduleGlobal(entry.timer);
  // Clearing the handle makes a second stop do nothing, so callers need not know whether the timer
  // still runs.
  entry.timer = {};
}

void playerData::stopAllCountdowns() {
  for (auto& [id, entry] : timesList) stopCountdown(entry);
  timesList.clear();
}

void playerData::dispatchTime(const std::string& name, int val) {
  // This local reference keeps the source alive when a listener calls init(), which puts another
  // one in the member.
  std::shared_ptr<engine::EventSource> source = events;
  // Only the event key is in lower case; the timeEvent carries the name as it was given. Listeners
  // are registered under the same folding, so "Boss" and "boss" are one event.
  source->dispatchEvent(engine::Event{lowerAscii(name), timeEvent{name, val}});
}

engine::ListenerId playerData::addEventListener(const std::string& name, timeListener listener) {
  if (!listener) return {};
  return events->addEventListener(lowerAscii(name), [listener = std::move(listener)](const engine::Event& e) {
    // The pointer form of any_cast gives nullptr for data of another type instead of throwing, so
    // such an event is passed over.
    if (const auto* t = std::any_cast<timeEvent>(&e.data)) listener(*t);
  });
}

void playerData::removeEventListener(engine::ListenerId id) { events->removeEventListener(id); }

void playerData::removeEventListenersForEvent(const std::string& name) {
  events->removeEventListenersForEvent(lowerAscii(name));
}

void playerData::removeAllEventListeners() { events->removeAllEventListeners(); }
