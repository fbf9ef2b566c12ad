#include "app/data/friendData.h"

#include "engine/core/Logger.h"

friendData& friendData::getInstance() {
  static friendData instance;
  return instance;
}

void friendData::insertFriendData(const friendRecord& t) {
  friendsData.try_emplace(t.idx, t);
}

friendRecord* friendData::isHaveThisFriend(long long idx) {
  auto it = friendsData.find(idx);
  return it == friendsData.end() ? nullptr : &it->second;
}

friendRecord* friendData::findByName(long long areaid, std::string_view name) {
  for (auto& [id, rec] : friendsData) {
    if (rec.areaid == areaid && rec.name == name) return &rec;
  }
  return nullptr;
}

void friendData::setHaveMsg(bool have, std::optional<long long> idx, std::optional<std::string> name,
                            std::optional<long long> areaid, std::optional<bool> value) {
  ishave = have;
  std::optional<long long> target = idx;
  if (!target && name && areaid) {
    if (friendRecord* rec = findByName(*areaid, *name)) target = rec->idx;
  }
  if (!target) return;
  if (value) havelist[*target] = *value;
  else havelist.erase(*target);
}

void friendData::insertChatDataByName(long long areaid, std::string_view name, const std::string& msg) {
  if (friendRecord* rec = findByName(areaid, name)) rec->msg.push_back(msg);
}

void friendData::insertChatDataByIdx(long long idx, const std::string& msg) {
  if (friendRecord* rec = isHaveThisFriend(idx)) rec->msg.push_back(msg);
}

void friendData::bindOwner(const std::string& account) {
  if (account.empty() || account == ownerAccount) return;
  if (!ownerAccount.empty()) {
    ENGINE_LOG_INFO("friendData: another account signed in, contacts of the previous one dropped");
  }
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
