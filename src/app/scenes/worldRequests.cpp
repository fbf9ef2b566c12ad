#include "app/scenes/worldRequests.h"

#include "app/common/cmd.h"
#include "app/common/net.h"
#include "engine/core/Logger.h"

void sendEnterWorld() {
  ENGINE_LOG_INFO("net:sendPacket(CMD_ENTER_WORLD)，进入世界");
  net::getInstance().sendPacket(CMD_ENTER_WORLD, "{}");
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
