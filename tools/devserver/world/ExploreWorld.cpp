// Exploration: a character sent into a city explores it on its own, and what it gained there comes
// as the exploration's report a little later (CMD_OFFLINE_VENTURE). What the city looks like is the
// scenario's (its CMD_ENTER_CITY reply lines); the world only sends the report.
#include <string>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr double REPORT_SECONDS = 3;

constexpr const char* REPORT =
    "{offline=1800,attack_count=24,exp=1200,force_name='太极心法',force_exp=60,attack1_name='太极剑法',"
    "attack1_exp=45,attack2_name='武当长拳',attack2_exp=20,dodge_name='梯云纵',dodge_exp=30,silver=800,"
    "itemcount=2}";

void enterCity(World&, const World::request& r, World::outbox& out) {
  // Only a city named by a text is entered.
  if (!r.readable || !r.data["city"].isString() || r.data["city"].asString().empty()) return;
  out.after(REPORT_SECONDS, CMD_OFFLINE_VENTURE, *parsePayloadRecord(REPORT));
}

}  // namespace

void addExploreWorld(World& world) {
  world.on(CMD_ENTER_CITY, enterCity);
}

}  // namespace devserver
