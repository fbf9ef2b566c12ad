// The private-chat contacts: the players the user whispers with, the lines exchanged with each, and
// which of them have unread whispers. The main scene fills it from whisper messages, the chat screen
// reads and extends it, the details and friends screens add contacts.
//
// The store outlives a return to the login scene so that a player who logs in again finds the
// conversation where it was. It belongs to one account, though: when a different account signs in
// on the same run (bindOwner), everything of the previous one is dropped, so nobody reads the
// whispers of whoever used the device before.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Value;

struct friendRecord {
  long long idx = 0;
  long long areaid = 0;                 // the contact's area
  std::string name;
  long long headimg = 1;                // head image number ("head/<n>.png")
  std::string location = "未知地区";
  std::vector<std::string> msg;         // the last lines with this contact, oldest first, as rich text
};

class friendData {
 public:
  // Lines kept per contact; an older line goes when a new one comes.
  static constexpr std::size_t MAX_LINES = 100;

  static friendData& getInstance();

  // Adds a contact from a whisper contact, a friend entry or a player's details. A record without a
  // numeric idx is not stored; a known idx keeps the first record and its lines.
  void insertFriendData(const Value& t);
  // The same for a contact already taken apart.
  void insertFriendData(const friendRecord& t);

  // The contact with that id, or nullptr.
  friendRecord* isHaveThisFriend(long long idx);

  // Sets the overall unread flag; then the flag of the contact `idx`, or, without an idx, of the first
  // contact with that area and name. An absent value removes the contact's flag.
  void setHaveMsg(bool have, std::optional<long long> idx, std::optional<std::string> name = std::nullopt,
                  std::optional<long long> areaid = std::nullopt, std::optional<bool> value = std::nullopt);
  std::pair<bool, const std::map<long long, bool>&> getHaveMsg() const { return {ishave, havelist}; }

  // Appends a line to the contact with the area and name of `t` (fields `areaid`, `name`); nothing when
  // there is none.
  void insertChatDataByName(const Value& t, const std::string& msg);
  void insertChatDataByName(long long areaid, std::string_view name, const std::string& msg);
  // Appends a line to the contact with that id; nothing when there is none. Either way a contact keeps
  // its last MAX_LINES lines.
  void insertChatDataByIdx(long long idx, const std::string& msg);

  // Names the account the store belongs to. A different, non-empty account than the one before drops
  // every contact, line and flag; the same account (or an empty name) keeps them.
  void bindOwner(const std::string& account);
  const std::string& owner() const { return ownerAccount; }

  // Test programs only: forget everything, owner included.
  void resetForTesting();

  std::map<long long, friendRecord> friendsData;
  std::map<long long, bool> havelist;  // an entry stands only while that contact has unread whispers
  bool ishave = false;

 private:
  friendData() = default;
  friendRecord* findByName(long long areaid, std::string_view name);
  static void appendLine(friendRecord& contact, const std::string& msg);
  void clear();

  std::string ownerAccount;
};
