#include "app/common/cmd.h"

#include <algorithm>
#include <array>

namespace {

#define CLIENT_CMD_ENTRY(name, id) CmdEntry{id, #name},
constexpr std::array kCmds{CLIENT_CMD_LIST(CLIENT_CMD_ENTRY)};
#undef CLIENT_CMD_ENTRY

// The lookup below is a binary search, which needs the list in ascending order.
static_assert(std::is_sorted(kCmds.begin(), kCmds.end(),
                             [](const CmdEntry& a, const CmdEntry& b) { return a.id < b.id; }));

}  // namespace

std::span<const CmdEntry> cmdTable() {
  return kCmds;
}

std::string_view cmdName(int id) {
  auto it = std::lower_bound(kCmds.begin(), kCmds.end(), id,
                             [](const CmdEntry& e, int value) { return e.id < value; });
  if (it == kCmds.end() || it->id != id) return {};
  return it->name;
}
