/*
 * Turns loosely typed message tables into contact records and routes chat lines and unread flags
 * to them. The overloads that take a Value only pick the fields apart and hand over to the typed
 * ones, and both chat paths end in appendLine, so one cap holds for both. Contacts live in a map
 * keyed by idx; look-ups return pointers into it, which stay valid until the contact is erased, as
 * clear() does.
 */
#include "app/data/friendData.h"

#include "app/common/Value.h"
#include "app/data/recordNumbers.h"
#include "engine/core/Logger.h"

namespace {

// The first of the fields that holds a text (a number counts, written as it came).
std::optional<std::string> textOf(const Value& t, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    const Value& v = t[k];
    if (v.isString() || v.isNumber()) return v.asString();
  }
  return std::nullopt;
}

std::optional<long long> firstWholeNumber(const Value& t, std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    if (auto n = wholeNumberOf(t[k])) return n;
  }
  return std::nullopt;
}

}  // namespace

friendData& friendData::getInstance() {
  static friendData instance;
  return instance;
}

void friendData::insertFriendData(const Value& t) {
  const auto idx = wholeNumberOf(t["idx"]);
  if (!idx) return;
  friendRecord rec;
  rec.idx = *idx;
  rec.areaid = firstWholeNumber(t, {"areaid"}).value_or(0);
  rec.name = textOf(t, {"name", "RoleName"}).value_or("");
  rec.headimg = firstWholeNumber(t, {"headimg", "head_image"}).value_or(1);
  rec.location = textOf(t, {"location"}).value_or("未知地区");
  insertFriendData(rec);
}

void friendData::insertChatDataByName(const Value& t, const std::string& msg) {
  const auto areaid = wholeNumberOf(t["areaid"]);
  const Value& name = t["name"];
  if (!areaid || !(name.isString() || name.isNumber())) return;
  insertChatDataByName(*areaid, name.asString(), msg);
}

void friendData::insertFriendData(const friendRecord& t) {
  // try_emplace leaves an existing entry alone, so meeting a contact again cannot wipe the lines
  // already stored with it.
  friendsData.try_emplace(t.idx, t);
}

friendRecord* friendData::isHaveThisFriend(long long idx) {
  auto it = friendsData.find(idx);
  return it == friendsData.end() ? nullptr : &it->second;
}

friendRecord* friendData::findByName(long long areaid, std::string_view name) {
  for (auto& [id, rec] : friendsData) {
    // The map runs in ascending idx, so of two contacts with equal area and name the one with the
    // lower idx is taken.
    if (rec.areaid == areaid && rec.name == name) return &rec;
  }
  return nullptr;
}

void friendData::setHaveMsg(bool have, std::optional<long long> idx, std::optional<std::string> name,
                            std::optional<long long> areaid, std::optional<bool> value) {
  // Set before the look-up, so the overall flag changes even when no contact is found.
  ishave = have;
  std::optional<long long> target = idx;
  if (!target && name && areaid) {
    if (friendRecord* rec = findByName(*areaid, *name)) target = rec->idx;
  }
  if (!target) return;
  // A given value is stored as it is, false included; only an absent one erases the entry.
  if (value) havelist[*target] = *value;
  else havelist.erase(*target);
}

void friendData::insertChatDataByName(long long areaid, std::string_view name, const std::string& msg) {
  if (friendRecord* rec = findByName(areaid, name)) appendLine(*rec, msg);
}

void friendData::insertChatDataByIdx(long long idx, const std::string& msg) {
  if (friendRecord* rec = isHaveThisFriend(idx)) appendLine(*rec, msg);
}

void friendData::appendLine(friendRecord& contact, const std::string& msg) {
  // A conversation that runs for hours must not grow without bound: the oldest lines go.
  if (contact.msg.size() >= MAX_LINES)
    contact.msg.erase(contact.msg.begin(), contact.msg.begin() + (contact.msg.size() - MAX_LINES + 1));
  // With 100 lines held the erase takes 100 - 100 + 1 = 1 line, and this one brings the count back
  // to 100.
  contact.msg.push_back(msg);
}

void friendData::bindOwner(const std::string& account) {
  if (account.empty() || account == ownerAccount) return;
  if (!ownerAccount.empty()) {
    ENGINE_LOG_INFO("friendData: another account signed in, contacts of the previous one dropped");
  }
  // Runs for the first account too: contacts gathered before an owner was named are dropped, only
  // without the log line.
  clear();
  ownerAccount = account;
}

void friendData::clear() {
  friendsData.clear();
  havelist.clear();
  ishave = false;
}

void friendData::resetForTesting() {
  clear();
  ownerAccount.clear();
}
