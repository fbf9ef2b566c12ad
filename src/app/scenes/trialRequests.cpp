/*
 * Sends the trial screens' requests; a body that cannot be written is dropped without a word to
 * the caller, since these functions return nothing.
 */
#include "app/scenes/trialRequests.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/net.h"

namespace {

void send(int cmd, int kind, int boss) {
  // Fight and sweep share this body and differ only in the command: kind 3 and boss 1 give
  // "{kind=3, boss=1}".
  if (auto body = Body().separator(", ").field("kind", kind).field("boss", boss).str())
    net::getInstance().sendPacket(cmd, *body);
}

}  // namespace

void sendTollgateGate() {
  net::getInstance().sendPacket(CMD_TOLLGATE_GATE, "{}");
}

void sendTollgateListExt(int gatetype) {
  if (auto body = Body().field("gatetype", gatetype).str())
    net::getInstance().sendPacket(CMD_TOLLGATE_LIST_EXT, *body, true);
}

void sendTrialFight(int kind, int boss) {
  send(CMD_SET_FIGHT_KIND, kind, boss);
}

void sendTrialSweep(int kind, int boss) {
  send(CMD_QUICK_FIGHT, kind, boss);
}
