// What the local game server plays: its accounts, its areas and the messages it sends to drive the
// world entry. Read from a text file, one statement per line ('#' starts a comment line):
//
//   account <name> <password>      an account the login accepts (the password is compared as its
//                                  lower-case MD5 digest, which is what the client sends)
//   quicklogin on|off              whether a device login (passport and the digest of it) is accepted
//   paysandbox on|off              whether the world confirms its payment orders itself (off when
//                                  not given)
//   area <id> <name>               an area of the list, in list order
//   recent <id>                    an area shown among the recent ones (at most five, in order)
//   closed <id> <message>          choosing this area is refused with the message
//   send <CMD_NAME> <body>         world entry: the area server sends this message
//   await <CMD_NAME>               world entry: wait until the client has sent this command
//   role <account> <name> <gender> <sect code>
//                                  the account already has this character (no role creation, no
//                                  sect choice, no notice board)
//   character <body>               the record every character of the world starts with
//   worn <slot> <body>             an item every character starts with in that slot ("Boots", ...;
//                                  "{}" for an empty slot): the whole record, detail fields included
//   bag <body>                     an item every character starts with in the bag (a whole record)
//   skill <body>                   a skill every character starts with, in list order (a record
//                                  with a text `long`, its name, given once)
//   template <body>                a template item (a reward's icon): CMD_ITEM_DETAIL with its ItemID
//                                  and a count answers CMD_ITEM_DETAIL_EXT (equipment carries `exp`)
//   other <idx> <slot> <body>      what another player wears in that slot, answered to
//                                  CMD_RANK_EQUIP_DETAIL and CMD_PLAYER_EQUIP_DETAIL {idx,part}
//   level <account> <n>            the account's character starts at level n (else the character's)
//   recipe <body>                  a drug recipe of the workshop, in list order: {value=, name=,
//                                  desc=, item1..item3={ItemID=, count=, short=, ImageIdx=,
//                                  bordercolor=}, target={ItemID=, ...}}
//   seed <n>                       the seed of the world's drawn outcomes (1 when not given)
//   reply <REQUEST> [<key>=<value>] <CMD_NAME> <body>
//                                  when the client sends REQUEST (whose field <key> reads as
//                                  <value>), the server answers this message, after the world's own
//                                  answer; several lines for one request are sent in file order
//   reply <REQUEST> [<key>=<value>] start|stop <group>
//                                  the same request starts (again) or stops a group of `every` lines
//   at <seconds> <CMD_NAME> <body> sent once, that long after the client entered the world
//   every [<group>] <period> <offset> <CMD_NAME> <body>
//                                  sent at <offset>, then every <period> seconds, counted from the
//                                  world entry or from the moment a reply rule started the group
//
// The world entry starts when the client's session login reaches the area server. The world itself
// starts when the client sends CMD_ENTER_WORLD: the clock of `at` and `every` lines runs from then on.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct Scenario {
  struct area {
    long id = 0;
    std::string name;
  };
  struct step {
    bool await = false;  // wait for `msg` from the client instead of sending
    std::uint32_t msg = 0;
    std::string body;
  };
  struct role {
    std::string name;
    int gender = 0;
    std::string family;  // sect code
  };
  // An answer to a request of the client.
  struct reply {
    std::uint32_t request = 0;
    std::string key;        // empty: any body
    std::string value;      // compared with the field as text
    std::uint32_t msg = 0;  // 0 for a start or stop of `group`
    std::string body;
    bool start = false;
    std::string group;
    int line = 0;
  };
  // A push at a time of the server's clock after the world entry.
  struct timed {
    double at = 0;
    std::uint32_t msg = 0;
    std::string body;
  };
  // A push that repeats; the lines of one group run together and are started and stopped together.
  struct repeat {
    std::string group;  // empty: always runs
    double period = 1;
    double offset = 0;
    std::uint32_t msg = 0;
    std::string body;
  };

  std::map<std::string, std::string> accounts;  // name -> password digest
  bool quickLogin = true;
  bool paySandbox = false;
  std::vector<area> areas;
  std::vector<long> recent;
  std::map<long, std::string> closed;
  std::vector<step> entry;
  std::map<std::string, role> roles;  // account -> its character made before the server started
  std::string character;              // start record of a character ("{}": the world's own)
  std::vector<std::pair<std::string, std::string>> worn;  // slot -> whole item record, in file order
  std::vector<std::string> bag;                           // whole item records, in file order
  std::vector<std::string> skills;                        // skill records, in list order
  std::vector<std::string> templates;                     // template item records (with an ItemID)
  std::vector<std::pair<std::string, std::string>> others;  // "<idx>/<part>" -> another player's item
  std::map<std::string, int> levels;  // account -> its character's start level
  std::vector<std::string> recipes;    // drug recipes, in list order
  std::uint64_t seed = 1;
  std::vector<reply> replies;
  std::vector<timed> timeds;  // in time order (file order for equal times)
  std::vector<repeat> repeats;

  const area* findArea(long id) const;
  // The reply lines that answer `msg` with this parsed body, in file order.
  std::vector<const reply*> repliesTo(std::uint32_t msg, const std::string& body) const;

  // Reads a scenario; nothing and `error` ("line 4: ...") when a line cannot be read.
  static std::optional<Scenario> parse(const std::string& text, std::string* error);
  static std::optional<Scenario> load(const std::string& path, std::string* error);
};

}  // namespace devserver
