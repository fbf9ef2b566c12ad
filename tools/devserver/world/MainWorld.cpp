// The main scene's commands: entering the world sends the character record, the worn items and the
// bag; leaving it is confirmed. The record follows the records and base changes the scenario pushes.
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

// The fields a base change may carry.
constexpr const char* BASE_FIELDS[] = {"exp",  "mp",       "max_mp", "hp",   "silver",
                                       "gold", "viplevel", "level",  "score"};

Value recordOf(const WorldPlayer& p) {
  Value record = p.character;
  if (p.areaId > 0) record.set("areaid", Value(p.areaId));
  return record;
}

void enterWorld(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_CHAR_ATTRIB, recordOf(r.player));
  out.reply(CMD_EQUIP_LIST, r.player.worn);
  out.reply(CMD_ITEM_LIST, r.player.bag);
}

void leaveWorld(World&, const World::request&, World::outbox& out) {
  out.reply(CMD_LEAVE_WORLD, Value::table());
}

// A pushed record names the fields that changed; the client is sent the whole record, as it stores
// the record it gets in place of the one it held.
void followRecord(World&, WorldPlayer& p, Value& record) {
  for (const Value::Field& f : record.fields())
    if (f.key.isString()) p.character.set(f.key.textView(), f.value);
  record = recordOf(p);
}

void followBaseChange(World&, WorldPlayer& p, Value& change) {
  for (const char* key : BASE_FIELDS)
    if (const Value* v = change.find(key); v && v->isNumber()) p.character.set(key, *v);
}

}  // namespace

void addMainWorld(World& world) {
  world.on(CMD_ENTER_WORLD, enterWorld);
  world.on(CMD_LEAVE_WORLD, leaveWorld);
  world.watch(CMD_CHAR_ATTRIB, followRecord);
  world.watch(CMD_BASE_CHANGED, followBaseChange);
}

}  // namespace devserver
