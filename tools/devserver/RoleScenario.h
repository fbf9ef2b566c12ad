// The area server's side of a new character: it asks a player without a character who they are
// (CMD_WHO_ARE_YOU), checks the name and gender of CMD_CREATE_ROLE, offers the twelve sects
// (CMD_CHOICE_FAMILY) and accepts a known sect with CMD_JOIN_FAMILY. What it learns is kept per
// account for as long as the server runs, so the next world entry of the same account skips the steps
// it no longer needs.
//
// In a scenario, "send CMD_WHO_ARE_YOU", "await CMD_CREATE_ROLE", "send CMD_CHOICE_FAMILY" (an empty
// body stands for the twelve sects) and "await CMD_JOIN_FAMILY" are the steps it serves. A refused
// name or sect keeps the world entry waiting on that step. A character made before the server started
// (a `role` line) also skips the notice board (CMD_NOTIFY_SHOW, await CMD_NOTIFY_CLICK).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Scenario.h"

namespace devserver {

class RoleScenario {
 public:
  struct outcome {
    bool handled = false;   // the command was one of the role's
    bool accepted = false;  // the step waiting for it is done
    std::vector<std::pair<std::uint32_t, std::string>> replies;
  };
  struct role {
    std::string name;
    int gender = 0;
    std::string family;
    bool premade = false;  // from the scenario: an old player, who has read the notice board before
  };

  // True when `account` no longer needs this step of the world entry.
  bool skips(const std::string& account, const Scenario::step& step) const;
  // The body to send for a step: the twelve sects for an empty CMD_CHOICE_FAMILY, else its own.
  std::string bodyFor(const Scenario::step& step) const;
  // Checks a command of the client and gives what the server answers.
  outcome handle(const std::string& account, std::uint32_t msg, const std::string& body);

  const role* roleOf(const std::string& account) const;
  // An account whose character exists before the server starts.
  void preset(const std::string& account, role r);
  // The sect's number, 1 to 12, in the order of the choice; 0 for an unknown code.
  static int sectNumber(const std::string& code);
  // The reply of CMD_CHOICE_FAMILY with the twelve sects, "Family1" to "Family12".
  static std::string familyChoice();

 private:
  std::map<std::string, role> roles;  // account -> its character
};

}  // namespace devserver
