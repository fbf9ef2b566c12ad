/*
 * Writes the arena's requests and hands them to the shared connection. The list requests carry a
 * fixed "{}", while a challenge must first pass a number check and then goes through one helper,
 * which sends only a body that could be written.
 */
#include "app/scenes/arenaRequests.h"

#include <optional>
#include <string>

#include "app/common/Body.h"
#include "app/common/Value.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

namespace {

// The fight kind of an arena challenge.
constexpr int ARENA_BOSS = 2;

bool sendIdBody(int cmd, const Body& body) {
  std::optional<std::string> text = body.str();
  if (!text) return false;
  net::getInstance().sendPacket(cmd, *text);
  return true;
}

}  // namespace

void sendRankInfo() {
  net::getInstance().sendPacket(CMD_RANK_INFO, "{}", true);
}

void sendRankToplist() {
  net::getInstance().sendPacket(CMD_RANK_TOPLIST, "{}", true);
}

void sendRankOpponents() {
  net::getInstance().sendPacket(CMD_RANK_OPPONENTS, "{}", true);
}

bool sendRankChoiceOpponent(const Value& idx) {
  if (!idx.isNumber()) return false;
  return sendIdBody(CMD_RANK_CHOICE_OPPONENT, Body().bare("idx", idx));
}

bool sendBoughtChallenge(const Value& idx) {
  if (!idx.isNumber()) return false;
  // The opponent's id travels under "kind" and the fight kind under "boss"; don't swap them to
  // suit their names.
  return sendIdBody(CMD_SET_FIGHT_KIND, Body().separator(", ").bare("kind", idx).field("boss", ARENA_BOSS));
}
