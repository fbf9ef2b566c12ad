#include "app/scenes/worldRequests.h"

#include "app/common/cmd.h"
#include "app/common/net.h"
#include "engine/core/Logger.h"

void sendEnterWorld() {
  ENGINE_LOG_INFO("net:sendPacket(CMD_ENTER_WORLD)，进入世界");
  net::getInstance().sendPacket(CMD_ENTER_WORLD, "{}");
}
