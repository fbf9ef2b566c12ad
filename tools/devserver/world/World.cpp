/*
 * Keeps the state of each account's player and routes commands to the handlers that the subsystems
 * register in the constructor. An incoming command goes through handleAll, which parses the body,
 * finds or makes the player and lets one handler fill an outbox; handle flattens part of that
 * outbox into a list. Outgoing messages can pass through pushed, where watchers work on the parsed
 * body before it is written again. Start items and skills are read only when an account is first
 * seen, so they must be set before that.
 */
#include "world/World.h"

#include "RoleScenario.h"
#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "engine/core/Logger.h"
#include "world/Subsystems.h"

namespace devserver {

namespace {

// A beginner, for a world whose scenario names no start record.
constexpr const char* BEGINNER =
    "{short='少侠',gender=1,family='',familyid=1,age=16,hp=100,max_hp=100,mp=50,max_mp=50,eff_mp=0,"
    "Defense=5,Damage=10,level=1,exp=0,next_exp=100,silver=0,gold=0,str=10,dex=10,con=10,cou=10,com=10,"
    "attack=10,dodge=10,parry=10,force=10,score=100,viplevel=0,Head_Image=1,areaid=0,FreeRemain=0}";

// A body that writePayload cannot write becomes an empty record, so the message is still queued.
std::string written(const Value& body) {
  std::optional<std::string> text = writePayload(body);
  return text ? *text : std::string("{}");
}

}  // namespace

void World::outbox::change(std::uint32_t msg, const Value& body) {
  changes.emplace_back(msg, written(body));
}

void World::outbox::reply(std::uint32_t msg, const Value& body) {
  replies.emplace_back(msg, written(body));
}

void World::outbox::toOthers(std::uint32_t msg, const Value& body) {
  others.emplace_back(msg, written(body));
}

void World::outbox::after(double seconds, std::uint32_t msg, const Value& body) {
  later.emplace_back(seconds, message(msg, written(body)));
}

World::World(std::uint64_t seed, Value start) : startRecord(std::move(start)), rng(seed) {
  // A start value that is no table, or a table without named fields, falls back to the beginner,
  // so startRecord is usable before any player is made from it.
  if (!startRecord.isTable() || startRecord.fieldCount() == 0) startRecord = *parsePayloadRecord(BEGINNER);
  // Every subsystem of the world, once.
  addMainWorld(*this);
  addFightWorld(*this);
  addTollgateWorld(*this);
  addCharacterWorld(*this);
  addSkillWorld(*this);
  addSocialWorld(*this);
  addShopWorld(*this);
  addTrialWorld(*this);
  addCraftWorld(*this);
  addQuestWorld(*this);
  addExploreWorld(*this);
  addWorldBossWorld(*this);
  addArenaWorld(*this);
  addPayWorld(*this);
  addActivityWorld(*this);
  addFamilyWorld(*this);
}

// The first handler registered for a command stays: emplace leaves an existing entry alone, and
// the later one is only logged.
void World::on(std::uint32_t msg, handler h) {
  if (!handlers.emplace(msg, std::move(h)).second)
    ENGINE_LOG_ERROR("devserver: a second world handler for command %u is ignored", msg);
}

void World::watch(std::uint32_t msg, watcher w) {
  watchers[msg].push_back(std::move(w));
}

// Changes come before replies, whatever order the handler queued them in. What it queued with
// toOthers or after is not in this list; handleAll returns the whole outbox.
std::vector<World::message> World::handle(const std::string& account, std::uint32_t msg,
                                          const std::string& body) {
  outbox out = handleAll(account, msg, body);
  std::vector<message> all = std::move(out.changes);
  for (auto& r : out.replies) all.push_back(std::move(r));
  return all;
}

// A command without a handler gives an empty outbox and makes no player. An unreadable body still
// reaches the handler, as an empty table with the readable flag false.
World::outbox World::handleAll(const std::string& account, std::uint32_t msg, const std::string& body) {
  outbox out;
  auto found = handlers.find(msg);
  if (found == handlers.end()) return out;
  std::optional<Value> data = parsePayloadRecord(body);
  const bool readable = data.has_value();
  if (!readable) data = Value::table();
  found->second(*this, request{player(account), msg, *data, readable, body}, out);
  return out;
}

// With no watcher, or a body that does not parse, the text goes back unchanged. Otherwise the
// watchers run in registration order on one shared record.
std::string World::pushed(const std::string& account, std::uint32_t msg, const std::string& body) {
  auto found = watchers.find(msg);
  if (found == watchers.end()) return body;
  std::optional<Value> data = parsePayloadRecord(body);
  if (!data) return body;
  for (const watcher& w : found->second) w(*this, player(account), *data);
  return written(*data);
}

WorldPlayer& World::player(const std::string& account) {
  auto [it, made] = players.try_emplace(account);
  if (made) {
    it->second.account = account;
    it->second.character = startRecord;
    giveStartItems(it->second, startWorn, startBag);
    giveStartSkills(it->second, startSkills);
  }
  return it->second;
}

const WorldPlayer* World::find(const std::string& account) const {
  auto found = players.find(account);
  return found == players.end() ? nullptr : &found->second;
}

void World::setStartItems(Value worn, Value bag) {
  startWorn = std::move(worn);
  startBag = std::move(bag);
}

void World::setStartSkills(Value skills) {
  startSkills = std::move(skills);
}

// Makes the player if the account is new. An unknown sect code leaves both family and familyid as
// they were, so the two stay in step.
void World::setRole(const std::string& account, const std::string& name, int gender,
                    const std::string& sectCode) {
  WorldPlayer& p = player(account);
  p.hasRole = true;
  p.character.set("short", Value(name));
  p.character.set("gender", Value(gender));
  if (std::optional<std::string_view> sect = selectFamilyLayer::familyName(sectCode)) {
    p.character.set("family", Value(*sect));
    p.character.set("familyid", Value(RoleScenario::sectNumber(sectCode)));
  }
}

}  // namespace devserver
