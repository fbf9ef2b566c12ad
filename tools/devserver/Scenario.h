// What the local game server plays: its accounts, its areas and the messages it sends to drive the
// world entry. Read from a text file, one statement per line ('#' starts a comment line):
//
//   account <name> <password>      an account the login accepts (the password is compared as its
//                                  lower-case MD5 digest, which is what the client sends)
//   quicklogin on|off              whether a device login (passport and the digest of it) is accepted
//   area <id> <name>               an area of the list, in list order
//   recent <id>                    an area shown among the recent ones (at most five, in order)
//   closed <id> <message>          choosing this area is refused with the message
//   send <CMD_NAME> <body>         world entry: the area server sends this message
//   await <CMD_NAME>               world entry: wait until the client has sent this command
//
// The world entry starts when the client's session login reaches the area server.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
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

  std::map<std::string, std::string> accounts;  // name -> password digest
  bool quickLogin = true;
  std::vector<area> areas;
  std::vector<long> recent;
  std::map<long, std::string> closed;
  std::vector<step> entry;

  const area* findArea(long id) const;

  // Reads a scenario; nothing and `error` ("line 4: ...") when a line cannot be read.
  static std::optional<Scenario> parse(const std::string& text, std::string* error);
  static std::optional<Scenario> load(const std::string& path, std::string* error);
};

}  // namespace devserver
