/*
 * Sends the world's requests without keeping any state between calls. Fixed bodies go straight to
 * the connection, while bodies with values are built first and sent only if the writer gave a
 * text. Where a sender returns bool, true means handed to the connection; it tells nothing of the
 * link or the server's answer.
 */
#include "app/scenes/worldRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/data/recordNumbers.h"
#include "engine/core/Logger.h"

void sendEnterWorld() {
  ENGINE_LOG_INFO("net:sendPacket(CMD_ENTER_WORLD)，进入世界");
  net::getInstance().sendPacket(CMD_ENTER_WORLD, "{}");
}

void sendFightPage() {
  // The last argument asks for the wait overlay; calls that leave it out run without one.
  net::getInstance().sendPacket(CMD_FIGHT_PAGE, "{}", true);
}

void sendTollgateList() {
  net::getInstance().sendPacket(CMD_TOLLGATE_LIST, "{}");
}

void sendFightReport() {
  net::getInstance().sendPacket(CMD_FIGHT_REPORT, "{}");
}

bool sendPlaceMove(int cmd, const Value& value) {
  // The value stays a Value up to the writer instead of passing through an int or a string, which
  // could change how it is spelled.
  std::optional<std::string> body = Body().bare("value", value).str();
  if (!body) return false;
  net::getInstance().sendPacket(cmd, *body);
  return true;
}

void sendMapNpcs() {
  net::getInstance().sendPacket(CMD_MAP_NPCS, "{}");
}

void sendTollgateGetGift(int position) {
  // The position is not checked against 1 to 3 here; that is up to the caller.
  if (std::optional<std::string> body = Body().field("idx", position).str())
    net::getInstance().sendPacket(CMD_TOLLGATE_GET_GIFT, *body);
}

namespace {
// An empty optional is the writer's refusal, passed on as false so that a screen can tell that
// nothing was sent.
bool sendBody(int cmd, const std::optional<std::string>& body) {
  if (!body) return false;
  net::getInstance().sendPacket(cmd, *body);
  return true;
}
}  // namespace

bool sendMapFight(const Value& kind) {
  // The boss field is what separates this from sendBossFight, as both use the same command: 0 is
  // the map's fight, 1 its boss.
  return sendBody(CMD_SET_FIGHT_KIND, Body().separator(", ").bare("kind", kind).field("boss", 0).str());
}

bool sendBossFight(const Value& kind) {
  // Fields are written in call order, so boss comes before kind here and after it in sendMapFight.
  return sendBody(CMD_SET_FIGHT_KIND, Body().separator(", ").field("boss", 1).bare("kind", kind).str());
}

bool sendBossSweep(const Value& kind) {
  return sendBody(CMD_QUICK_FIGHT, Body().separator(", ").field("boss", 1).bare("kind", kind).str());
}

void sendQuickFight() {
  // Shares its command with sendBossSweep; the empty body alone makes it the quick fight.
  net::getInstance().sendPacket(CMD_QUICK_FIGHT, "{}");
}

void sendHomePage() {
  ENGINE_LOG_INFO("Enter homepage。发送进入主页包裹请求：sendPacket(CMD_HOME_PAGE)");
  net::getInstance().sendPacket(CMD_HOME_PAGE, "{}");
}

void sendWorldBossJoin() {
  net::getInstance().sendPacket(CMD_WORLD_BOSS_JOIN, "{}", true);
}

void sendVipQuery() {
  net::getInstance().sendPacket(CMD_VIP_QUERY, "{}", true);
}

void sendSevendayGift() {
  net::getInstance().sendPacket(CMD_SEVENDAY_GIFT, "{}", true);
}

void sendSevendayLimitBuy() {
  net::getInstance().sendPacket(CMD_SEVENDAY_LIMIT_BUY, "{}", true);
}

void sendPerformAttack(int kind) {
  if (std::optional<std::string> body = Body().field("kind", kind).str())
    net::getInstance().sendPacket(CMD_PERFORM_ATTACK, *body);
}

void sendPerformHeal() {
  net::getInstance().sendPacket(CMD_PERFORM_HEAL, "{}");
}

bool sendLookCharacter(const Value& id) {
  return sendBody(CMD_LOOK_CHARACTER, Body().bare("id", id).str());
}

bool sendDialogAction(int cmd, const Value& id, const Value& value) {
  // The id is turned into a whole number while the value goes back bare, so the two can fail
  // separately: an id of 12.5 ends here, a value that cannot be written ends in sendBody.
  const std::optional<long long> whole = wholeNumberOf(id);
  if (!whole) return false;
  return sendBody(cmd, Body().field("id", *whole).bare("value", value).str());
}

void sendWorldMap() {
  net::getInstance().sendPacket(CMD_WORLD_MAP, "{}");
}

bool sendEnterCity(const std::string& city) {
  return sendBody(CMD_ENTER_CITY, Body().doubleQuoted("city", city).str());
}

void sendQuestList() {
  net::getInstance().sendPacket(CMD_QUEST_LIST, "{}", true);
}

void sendQuestBuy() {
  net::getInstance().sendPacket(CMD_QUEST_BUY, "{}");
}

void sendWorldBossRelive() {
  net::getInstance().sendPacket(CMD_WORLD_BOSS_RELIVE, "{}");
}

void sendWorldBossAttack() {
  net::getInstance().sendPacket(CMD_WORLD_BOSS_ATTACK, "{}");
}

void sendWorldBossQuickRelive(bool on) {
  // A fixed text, because its blanks around the equals sign differ from the "{kind=1}" form the
  // writer gives.
  net::getInstance().sendPacket(CMD_WORLD_BOSS_QUICK_RELIVE, on ? "{enable = 1}" : "{enable = 0}");
}

void sendWorldBossAutoAttack(bool on) {
  net::getInstance().sendPacket(CMD_WORLD_BOSS_AUTO_ATTACK, on ? "{enable = 1}" : "{enable = 0}");
}
